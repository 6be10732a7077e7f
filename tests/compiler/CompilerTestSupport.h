// Helpers for compiler tests: compile a few lines, then look at the decoded files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/format/LabelFile.h"
#include "script/format/ScriptFiles.h"
#include "script/format/VariableFile.h"
#include "vxtool/compiler/GameCompiler.h"

namespace vx::compiler::testing {

struct CompiledScript {
  CompiledGame game;
  script::format::ScriptFile script;  // script 0, unscrambled
  script::format::LabelFile labels;

  // Instruction k's argument records.
  std::vector<script::format::ArgumentRecord> args(size_t k) const {
    size_t first = 0;
    for (size_t i = 0; i < k; ++i) first += script.instructions[i].argumentCount;
    return {script.arguments.begin() + long(first),
            script.arguments.begin() + long(first + script.instructions[k].argumentCount)};
  }
  // Bytecode of instruction k's argument at position p.
  std::vector<uint8_t> code(size_t k, size_t p) const {
    auto a = args(k)[p];
    return {script.expressions.begin() + a.offset,
            script.expressions.begin() + a.offset + a.length};
  }
  std::vector<uint8_t> slots() const {
    std::vector<uint8_t> out;
    for (const auto& i : script.instructions) out.push_back(i.slot);
    return out;
  }
};

// Compiles `source` as script main.vxs (a start label is added in front unless the
// source has one) and decodes it; fails the test on compile errors.
inline CompiledScript compileOk(const std::string& source, const std::string& config = "") {
  std::string text =
      source.find("*SYSTEM_START") == std::string::npos ? "*SYSTEM_START\n" + source : source;
  CompiledScript c;
  Diagnostics d;
  bool ok = compileSingleScript(text, c.game, d, config);
  EXPECT_TRUE(ok) << d.text();
  if (!ok) return c;
  auto key = script::format::scriptKeyFromTitleCode(c.game.titleCode);
  EXPECT_TRUE(
      script::format::decodeScript(c.game.files.at("vxbin/vxt00000.vbn"), key, c.script).ok());
  EXPECT_TRUE(script::format::decodeLabels(c.game.files.at("vxbin/vxl.vbn"), c.labels).ok());
  return c;
}

// The diagnostics of a source that must fail; nothing may be produced.
inline std::string compileErrors(const std::string& source, const std::string& config = "") {
  CompiledGame game;
  Diagnostics d;
  EXPECT_FALSE(compileSingleScript(source, game, d, config)) << source;
  EXPECT_TRUE(game.files.empty());
  return d.text();
}

}  // namespace vx::compiler::testing
