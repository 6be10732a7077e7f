// Which program opens a failing script at its line, and with which arguments: the
// Edit button of the error dialog. The result is an argument vector (the path is one
// argument, never part of a shell string); the caller starts it with posix_spawn.
//
// The editor is the first of: the game's configuration ("editor = ..." in game.cfg),
// $VISUAL, $EDITOR (both run in a terminal, as they are terminal programs), the
// desktop's default program for the file. Its arguments come from the table of
// known editors by the program's file name (without regard to case): the Windows
// editors that games configure to run under Wine, then this platform's own. A program
// the table does not know gets the path alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::devtools {

struct EditorCommand {
  std::string program;
  std::vector<std::string> arguments;  // without the program itself
};

// One row: the program's file name and its arguments, in which "{path}" and "{line}"
// are replaced by the script's path and line (inside a word too, as "+{line}").
struct EditorRow {
  std::string_view program;
  std::vector<std::string_view> arguments;
};
const std::vector<EditorRow>& editorTable();

// The arguments of the row that matches `program`'s file name, or the path alone.
std::vector<std::string> editorArguments(std::string_view program, std::string_view path, int line);

struct EditorSources {
  // The game's choice: a program, optionally followed by arguments; when they hold
  // "{path}" they are used as they stand, else the table decides.
  std::string configured;
  std::string visual;    // $VISUAL
  std::string editor;    // $EDITOR
  std::string terminal;  // $TERMINAL, else x-terminal-emulator
  // The desktop's default program for the file (asked only when nothing else is set).
  std::function<std::string()> desktopDefault;
};

// The command that opens `path` at `line`; nullopt when no editor is known.
std::optional<EditorCommand> chooseEditor(const EditorSources& sources, std::string_view path,
                                          int line);

// The "editor" setting of a game's configuration text (game.cfg): "key = value" lines,
// "//" comments. Empty when it has none.
std::string configuredEditor(std::string_view configText);

}  // namespace vx::devtools
