/*
 * Dispatches a vxtool command line by its first word to the matching row of a fixed command table,
 * whose usage texts also make up the usage listing. runTool finds the row, strips the command name
 * and returns the row function's result as the exit status. No arguments, or an unknown name,
 * prints the listing and yields 2.
 */
#include "vxtool/ToolCommands.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "vxtool/compiler/CompileCommand.h"
#include "vxtool/devlink/LinkCommand.h"
#include "vxtool/images/ImageTools.h"
#include "vxtool/pack/PackCommands.h"
#include "vxtool/reference/CommandReference.h"
#include "vxtool/settings/SettingCommand.h"

namespace vx::tool {

namespace {

// Declared ahead because the table names it before its definition.
int printUsage(const Arguments&);

// Every sub-command, one row each. Add a row here for a new command.
constexpr ToolCommand kCommands[] = {
    {"help", "help                      list the commands", printUsage},
    {"compile", "compile SRC_DIR -o OUT|NAME.vpf [--lang ja|en]  compile a game", runCompile},
    {"dis", "dis GAME_DIR|NAME.vpf [--title CODE]  list the compiled scripts", runDisassemble},
    {"pack", "pack DIR -o NAME.vpf [--store|--zlib LEVEL] [--no-repair]", runPack},
    {"list", "list NAME.vpf             list the entries of an archive", runList},
    {"unpack", "unpack NAME.vpf -o DIR    write every entry below DIR", runUnpack},
    {"find", "find GAME_DIR NAME        where the player finds NAME", runFind},
    {"cat", "cat GAME_DIR NAME         write NAME as the player loads it", runCat},
    {"bundle", "bundle GAME.vpf -o OUT [--title CODE]  player + archive in one file", runBundle},
    {"image", "image IN -o OUT.png        load IN as the player does and write it as PNG",
     runImage},
    {"vcg",
     "vcg IN -o OUT.vcg [--method 0..3]  write a picture as .vcg (stored, zlib, block, WebP)",
     runVcg},
    {"framepack",
     "framepack FRAME... -o OUT [--alpha] [--quality Q] [--values A,B,C]  JPEG/PNG frames",
     runFramePack},
    {"setting", "setting TITLE KEY NAME TYPE VALUE [--config DIR]  write the settings store",
     runSetting},
    {"link",
     "link CONTROL_BLOCK         compile for the player's development mode (vxplay starts it)",
     runLink},
    {"reference", "reference [-o FILE]        the command reference for authors (docs/commands.md)",
     reference::runReference},
};

// Prints one usage line per table row, in table order; help also exits with status 2.
int printUsage(const Arguments&) {
  std::fprintf(stderr, "usage: vxtool COMMAND [ARGS...]\n\ncommands:\n");
  for (const auto& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

int runTool(const Arguments& arguments) {
  // An empty command line lists the commands.
  if (arguments.empty()) return printUsage(arguments);
  // The first row whose name equals the first argument wins, and the rest of the line goes to its
  // function; e.g. "pack DIR -o a.vpf" calls runPack with DIR, -o and a.vpf.
  for (const auto& c : kCommands)
    if (std::strcmp(c.name, arguments[0].c_str()) == 0)
      return c.run(Arguments(std::next(arguments.begin()), arguments.end()));
  // An unknown name reports the error, lists the commands and returns 2.
  std::fprintf(stderr, "vxtool: unknown command '%s'\n", arguments[0].c_str());
  printUsage(arguments);
  return 2;
}

}  // namespace vx::tool
