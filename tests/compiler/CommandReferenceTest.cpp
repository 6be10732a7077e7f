// The authors' command reference: the checked-in page is what the generator writes
// (so it cannot drift from the tables), every slot, parameter and system variable has
// its words, no note names something the tables lack, and every example compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "script/CommandTable.h"
#include "script/SystemVariableTable.h"
#include "vxtool/compiler/GameCompiler.h"
#include "vxtool/reference/CommandReference.h"
#include "vxtool/reference/ReferenceNotes.h"

namespace vx::tool::reference {
namespace {

// Reads in binary mode so line endings are compared as stored; a missing file gives an empty
// string and thus a stale-page failure.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CommandReference, CheckedInPageIsTheGeneratorsOutput) {
  // Compared as one bool rather than with EXPECT_EQ, so a mismatch prints only the hint to
  // regenerate, not both whole pages.
  EXPECT_TRUE(readFile(VX_SOURCE_DIR "/docs/commands.md") == commandReference())
      << "docs/commands.md is stale: run `vxtool reference -o docs/commands.md`";
}

TEST(CommandReference, EveryCommandAndParameterHasItsWords) {
  for (const auto& row : script::commandTable()) {
    // Every note is scanned for the row's name; if names repeated, the last match would win.
    const CommandNote* note = nullptr;
    for (const auto& n : commandNotes())
      if (n.command == row.name) note = &n;
    ASSERT_NE(note, nullptr) << row.name;
    EXPECT_FALSE(note->summary.empty()) << row.name;
    // Two lines; a block statement's example may take up to four, closing with `end`.
    const auto breaks = std::count(note->example.begin(), note->example.end(), '\n');
    const bool block = note->example.ends_with("\nend");
    EXPECT_TRUE(breaks == 1 || (block && breaks <= 3)) << row.name << ":\n" << note->example;
    for (const auto& p : row.params)
      EXPECT_FALSE(parameterMeaning(row.name, p.name).empty()) << row.name << " " << p.name;
  }
}

TEST(CommandReference, NotesNameOnlyWhatTheTablesHold) {
  // The note count must equal the slot count, and each note's name must resolve to a slot.
  EXPECT_EQ(commandNotes().size(), size_t(script::kCommandSlotCount));
  for (const auto& n : commandNotes())
    EXPECT_TRUE(script::findCommand(n.command).has_value()) << n.command;
  for (const auto& n : paramNotes()) {
    auto slot = script::findCommand(n.command);
    ASSERT_TRUE(slot.has_value()) << n.command;
    const auto& row = script::commandRow(*slot);
    // A parameter name ending in '#' stands for a numbered family and matches when any parameter
    // of the row starts with the text before the '#'.
    if (n.parameter.back() == '#') {
      auto prefix = n.parameter.substr(0, n.parameter.size() - 1);
      bool any = false;
      for (const auto& p : row.params) any = any || p.name.substr(0, prefix.size()) == prefix;
      EXPECT_TRUE(any) << n.command << " " << n.parameter;
    } else {
      EXPECT_NE(row.find(n.parameter), nullptr) << n.command << " " << n.parameter;
    }
  }
  for (const auto& n : variableNotes()) {
    bool known = false;
    // A variable note may name either a system variable or a key family prefix.
    for (const auto& v : script::kSystemVariables) known = known || v.name == n.name;
    for (const auto& f : script::kKeyFamilies) known = known || f.prefix == n.name;
    EXPECT_TRUE(known) << n.name;
  }
}

TEST(CommandReference, EverySystemVariableHasItsWords) {
  const std::string page = commandReference();
  for (const auto& v : script::kSystemVariables) {
    bool found = false;
    for (const auto& n : variableNotes()) found = found || (n.name == v.name && !n.meaning.empty());
    EXPECT_TRUE(found) << v.name;
    // The page must hold a table row whose first cell is the variable's name in backticks; key
    // families appear with a <key> suffix.
    EXPECT_NE(page.find("| `" + std::string(v.name) + "` |"), std::string::npos) << v.name;
  }
  for (const auto& f : script::kKeyFamilies)
    EXPECT_NE(page.find("| `" + std::string(f.prefix) + "<key>` |"), std::string::npos);
}

TEST(CommandReference, EveryExampleCompiles) {
  for (const auto& n : commandNotes()) {
    // Each example is wrapped with the prelude, the start label and the labels scene and worker,
    // each ending in return, so examples that name those labels still compile.
    std::string source = std::string(kExamplePrelude) + "*SYSTEM_START\n" + std::string(n.example) +
                         "\nreturn\n*scene\nreturn\n*worker\nreturn\n";
    compiler::CompiledGame game;
    compiler::Diagnostics diagnostics;
    EXPECT_TRUE(compiler::compileSingleScript(source, game, diagnostics)) << n.command << ":\n"
                                                                          << diagnostics.text();
  }
}

}  // namespace
}  // namespace vx::tool::reference
