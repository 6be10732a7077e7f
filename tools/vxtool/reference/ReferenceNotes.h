// What the command reference says about each command, parameter and system variable,
// in words for authors. The generator (CommandReference) takes names, slots, kinds and
// ranges from the command table and the system-variable table and only the meanings
// from here, so the page cannot drift from the table; a test checks that every slot,
// parameter and variable has its words and that no row here names something that does
// not exist.
#pragma once

#include <span>
#include <string_view>

namespace vx::tool::reference {

struct CommandNote {
  std::string_view command;
  std::string_view summary;   // what the command does
  std::string_view stores;    // what it writes into variables (empty: nothing)
  std::string_view messages;  // its own messages, beyond the range checks of its parameters
  std::string_view example;   // two script lines that compile (see kExamplePrelude)
  std::string_view surprise;  // what catches authors out (empty: nothing)
  // The meaning of a parameter without a row of its own; "{}" stands for its name.
  std::string_view otherParameters;
};

// A parameter's meaning. A name ending in "#" covers the numbered family (int# covers
// int1 ... int16).
struct ParamNote {
  std::string_view command;
  std::string_view parameter;
  std::string_view meaning;
};

struct VariableNote {
  std::string_view name;  // a system variable, or a key family's prefix (KEY_, KEYPRESS_, KEYCODE_)
  std::string_view meaning;
};

// Declarations the examples may use; the reference names them once at the top.
inline constexpr std::string_view kExamplePrelude =
    "global int n\nglobal real r\nglobal string s\nglobal int list[10]\n"
    "global string lines[100]\n";

std::span<const CommandNote> commandNotes();
std::span<const ParamNote> paramNotes();
std::span<const VariableNote> variableNotes();

}  // namespace vx::tool::reference
