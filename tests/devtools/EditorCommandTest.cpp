// The Edit button's command: which editor, and the argument vector it gets.
#include <gtest/gtest.h>

#include "devtools/EditorCommand.h"

namespace vx::devtools {
namespace {

using Arguments = std::vector<std::string>;

// The editor is recognised from the program's file name, whatever its folder or letter case. The
// path with a space stays one argument, and notepad and mousepad get the path alone.
TEST(EditorCommand, EachKnownEditorGetsThePathAndLineItUnderstands) {
  struct Case {
    const char* program;
    Arguments expected;
  };
  const std::string p = "/games/a b/main.vxs";
  const std::vector<Case> cases = {
      {"C:\\Program Files\\sakura\\sakura.exe", {p, "-Y=120"}},
      {"SAKURA.EXE", {p, "-Y=120"}},
      {"EmEditor.exe", {p, "/l", "120"}},
      {"hidemaru.exe", {"/j120", p}},
      {"TeraPad.exe", {"/jl=120", p}},
      {"MIW.exe", {p + "+120"}},
      {"JmEdit2.exe", {p + "/120"}},
      {"QXW32.exe", {"-J120", p}},
      {"/usr/bin/code", {"-g", p + ":120"}},
      {"kate", {"--line", "120", p}},
      {"gedit", {"+120", p}},
      {"emacsclient", {"-n", "+120", p}},
      {"vim", {"+120", p}},
      {"notepad.exe", {p}},
      {"/usr/bin/mousepad", {p}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(editorArguments(c.program, p, 120), c.expected);
  }
}

TEST(EditorCommand, TheGameChoosesFirstThenTheEnvironmentThenTheDesktop) {
  const std::string p = "/g/main.vxs";
  bool desktopAsked = false;
  EditorSources sources;
  sources.configured = "kate";
  sources.visual = "vim";
  sources.editor = "nano";
  // The desktop default is a callback, and desktopAsked records whether it was called.
  sources.desktopDefault = [&] {
    desktopAsked = true;
    return std::string("/usr/bin/gedit");
  };
  auto command = chooseEditor(sources, p, 7);
  ASSERT_TRUE(command);
  // The configured editor wins over $VISUAL and $EDITOR.
  EXPECT_EQ(command->program, "kate");
  EXPECT_EQ(command->arguments, (Arguments{"--line", "7", p}));

  // A configured pattern is used as it stands; the path stays one argument.
  sources.configured = "/opt/ed/ed --goto {path}#{line}";
  // The pattern's first word is the program; {path} and {line} are filled in within the words
  // after it.
  command = chooseEditor(sources, p, 7);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->program, "/opt/ed/ed");
  EXPECT_EQ(command->arguments, (Arguments{"--goto", p + "#7"}));

  // $VISUAL before $EDITOR, in a terminal.
  sources.configured.clear();
  command = chooseEditor(sources, p, 7);
  ASSERT_TRUE(command);
  // With no terminal named, x-terminal-emulator runs the editor through -e.
  EXPECT_EQ(command->program, "x-terminal-emulator");
  EXPECT_EQ(command->arguments, (Arguments{"-e", "vim", "+7", p}));
  sources.visual.clear();
  sources.terminal = "xterm";
  // $EDITOR is split into words, and the line and the path go after them.
  sources.editor = "emacs -nw";
  command = chooseEditor(sources, p, 7);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->program, "xterm");
  EXPECT_EQ(command->arguments, (Arguments{"-e", "emacs", "-nw", "+7", p}));
  // The desktop default is not consulted while any earlier source gives an editor.
  EXPECT_FALSE(desktopAsked);

  sources.editor.clear();
  command = chooseEditor(sources, p, 7);
  ASSERT_TRUE(command);
  EXPECT_TRUE(desktopAsked);
  EXPECT_EQ(command->program, "/usr/bin/gedit");
  // The desktop default gets the arguments of the editor it names, here gedit's +line.
  EXPECT_EQ(command->arguments, (Arguments{"+7", p}));

  sources.desktopDefault = [] { return std::string(); };
  // An empty desktop default leaves no editor, so no command is returned.
  EXPECT_FALSE(chooseEditor(sources, p, 7));
}

TEST(EditorCommand, TheGameConfigurationNamesItsEditor) {
  // The value after "editor =" is trimmed and cut at //. A commented line, or another key such as
  // editors, gives an empty name.
  EXPECT_EQ(configuredEditor("title = x\n  editor =  code  // the team's\nwidth = 640\n"), "code");
  EXPECT_EQ(configuredEditor("title = x\n// editor = vim\n"), "");
  EXPECT_EQ(configuredEditor("editors = vim\n"), "");
}

}  // namespace
}  // namespace vx::devtools
