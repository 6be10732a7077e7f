/*
 * Builds the argument vector that opens a script at a line in an editor. chooseEditor tries the
 * configured command first, then $VISUAL and $EDITOR wrapped by inTerminal, then the desktop
 * default. editorArguments matches a program's file name against editorTable and expands the row's
 * patterns with fill. configuredEditor takes the configured command out of the configuration text,
 * and the table is built once, on first use.
 */
#include "devtools/EditorCommand.h"

#include <sstream>

#include "base/ShiftJis.h"

namespace vx::devtools {

namespace {

std::string_view fileNamePart(std::string_view program) {
  // Both separators are accepted, so a Windows path works too: "C:\Tools\sakura.exe" gives
  // "sakura.exe".
  size_t slash = program.find_last_of("/\\");
  return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

std::string fill(std::string_view pattern, std::string_view path, int line) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.substr(i, 6) == "{path}") {
      out += path;
      i += 6;
    } else if (pattern.substr(i, 6) == "{line}") {
      out += std::to_string(line);
      i += 6;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

std::vector<std::string> words(std::string_view text) {
  // Splitting is on whitespace alone, so blank text gives no words, which the callers treat as
  // unset.
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::string trimmed(std::string_view text) {
  // Carriage returns are stripped along with blanks, so CRLF lines compare like LF lines; an
  // all-blank text gives an empty string.
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// A terminal program runs in a terminal window of its own: the player may have no
// terminal, or share one that the editor must not take over.
EditorCommand inTerminal(const EditorSources& sources, const std::vector<std::string>& command,
                         std::string_view path, int line) {
  EditorCommand result;
  result.program = sources.terminal.empty() ? "x-terminal-emulator" : sources.terminal;
  result.arguments = {"-e"};
  result.arguments.insert(result.arguments.end(), command.begin(), command.end());
  // The table is looked up by the command's first word; chooseEditor passes only non-empty word
  // lists, so front() exists.
  for (auto& argument : editorArguments(command.front(), path, line))
    result.arguments.push_back(std::move(argument));
  return result;
}

}  // namespace

const std::vector<EditorRow>& editorTable() {
  // Where a Windows editor's parameters glue the quoted path to more text ("%s/%d" in
  // quotes), the command line gives the program one word, and so does this vector.
  static const std::vector<EditorRow> kTable = {
      {"apsaly.exe", {"/j{line}", "{path}"}},
      {"EmEditor.exe", {"{path}", "/l", "{line}"}},
      {"Ginnie.exe", {"{path}", "/r{line}"}},
      {"GinnieFE.exe", {"{path}", "/r{line}"}},
      {"Jcref.exe", {"{path}", "/r{line}"}},
      {"JmEdit2.exe", {"{path}/{line}"}},
      {"K2Editor.exe", {"{path}", "/j{line}"}},
      {"MIW.exe", {"{path}+{line}"}},
      {"oseditor2.exe", {"/j{line}", "{path}"}},
      {"otbedit.exe", {"{path}", "/r{line}"}},
      {"QXW32.exe", {"-J{line}", "{path}"}},
      {"tepa.exe", {"/j{line}", "{path}"}},
      {"TeraPad.exe", {"/jl={line}", "{path}"}},
      {"whinny.exe", {"{path}/{line}"}},
      {"WZEDITOR.exe", {"{path}", "/j{line}"}},
      {"sakura.exe", {"{path}", "-Y={line}"}},
      {"hidemaru.exe", {"/j{line}", "{path}"}},
      // This platform's editors.
      {"code", {"-g", "{path}:{line}"}},
      {"codium", {"-g", "{path}:{line}"}},
      {"kate", {"--line", "{line}", "{path}"}},
      {"gedit", {"+{line}", "{path}"}},
      {"gnome-text-editor", {"+{line}", "{path}"}},
      {"emacsclient", {"-n", "+{line}", "{path}"}},
      {"emacs", {"+{line}", "{path}"}},
      {"vim", {"+{line}", "{path}"}},
      {"nvim", {"+{line}", "{path}"}},
      {"vi", {"+{line}", "{path}"}},
      {"nano", {"+{line}", "{path}"}},
  };
  return kTable;
}

std::vector<std::string> editorArguments(std::string_view program, std::string_view path,
                                         int line) {
  const std::string_view name = fileNamePart(program);
  for (const EditorRow& row : editorTable()) {
    // Case is ignored for ASCII letters, so "SAKURA.EXE" matches the "sakura.exe" row; the first
    // matching row is used.
    if (!sjis::equalsIgnoreCase(row.program, name)) continue;
    std::vector<std::string> out;
    for (std::string_view pattern : row.arguments) out.push_back(fill(pattern, path, line));
    return out;
  }
  // A program the table does not know gets the path as its only argument.
  return {std::string(path)};
}

std::optional<EditorCommand> chooseEditor(const EditorSources& sources, std::string_view path,
                                          int line) {
  if (auto configured = words(sources.configured); !configured.empty()) {
    EditorCommand result{configured.front(), {}};
    // The test looks at the whole configured string, so "{path}" in any word turns the table off.
    bool patterned = sources.configured.find("{path}") != std::string::npos;
    if (patterned) {
      // With a pattern, each word after the program is expanded by fill and nothing else is added.
      for (size_t i = 1; i < configured.size(); ++i)
        result.arguments.push_back(fill(configured[i], path, line));
    } else {
      result.arguments.assign(configured.begin() + 1, configured.end());
      for (auto& argument : editorArguments(result.program, path, line))
        result.arguments.push_back(std::move(argument));
    }
    return result;
  }
  // $VISUAL is tried before $EDITOR, and a variable that is set but blank counts as unset.
  for (const std::string* variable : {&sources.visual, &sources.editor})
    if (auto command = words(*variable); !command.empty())
      return inTerminal(sources, command, path, line);
  // The desktop default is asked only when it is set and every source before it was empty; an
  // empty answer gives nullopt.
  if (sources.desktopDefault) {
    std::string program = sources.desktopDefault();
    if (!program.empty()) return EditorCommand{program, editorArguments(program, path, line)};
  }
  return std::nullopt;
}

std::string configuredEditor(std::string_view configText) {
  std::istringstream lines{std::string(configText)};
  std::string value;
  for (std::string line; std::getline(lines, line);) {
    // "//" cuts the line wherever it appears, inside the value too.
    if (size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
    size_t equals = line.find('=');
    // The key must be exactly "editor" after trimming; case matters.
    if (equals == std::string::npos || trimmed(line.substr(0, equals)) != "editor") continue;
    // Later lines overwrite earlier ones, so the last "editor" setting wins.
    value = trimmed(line.substr(equals + 1));
  }
  return value;
}

}  // namespace vx::devtools
