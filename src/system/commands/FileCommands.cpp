// FILE_OP (folders, copies, deletions, starting programs; the picture steps belong to
// the image commands) and FILE_INFO (existence, size and associated program).
#include <filesystem>

#include "base/ShiftJis.h"
#include "graphics/commands/ImageCommands.h"
#include "script/commands/CommandSupport.h"
#include "system/FileOperations.h"
#include "system/commands/CommandPaths.h"
#include "system/commands/ShellOpen.h"
#include "system/commands/SystemCommands.h"

namespace vx::system_commands {

namespace fs = std::filesystem;

namespace {

constexpr auto kFileOp = script::command("FILE_OP"), kFileInfo = script::command("FILE_INFO");

// The folder text with the "\" the command appends when it is missing.
std::string folderText(std::string_view text) {
  std::string folder(text);
  // A trailing "/" also counts as present, so "save/" stays as it is while "save" becomes "save\";
  // an empty text stays empty so that it still maps to an empty path.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// Runs the make-folder, copy and delete steps in that order within one call; each step checks its
// own parameters, runs only for paths mayTouch allows, and maps every name lower-cased.
void folderAndCopySteps(Engine& e) {
  const script::ArgumentBinder& a = e.script.args;
  constexpr int kSource = kFileOp.param("path"), kDest = kFileOp.param("dest"),
                kFolder = kFileOp.param("dir");
  const fs::path source = diskPath(e, a.text(kSource), true);
  const fs::path folder = diskPath(e, folderText(a.text(kFolder)), true);
  auto& replacer = *e.saves.files;
  if (a.has(kFileOp.param("make_dir")) && a.has(kFolder) && mayTouch(e, folder))
    system::makeDirectories(folder, replacer);
  if (a.has(kFileOp.param("copy")) && a.has(kSource) && a.has(kDest)) {
    const fs::path dest = diskPath(e, a.text(kDest), true);
    // Both ends must pass the folder rule, so a source outside the allowed folders is refused just
    // as a destination is.
    if (mayTouch(e, source) && mayTouch(e, dest)) system::copyFile(source, dest, replacer);
  }
  if (a.has(kFileOp.param("delete"))) {
    if (a.has(kSource) && mayTouch(e, source)) system::deleteFile(source);
    if (a.has(kFolder) && mayTouch(e, folder)) system::removeEmptyDirectory(folder);
  }
}

enum class InfoKind { File, Resource, Image, Sound };

}  // namespace

int8_t fileOp(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kFileOp.slot) != 0) return -1;
  // The picture-saving step runs first, and a non-zero result ends the command with -1 before any
  // folder, copy or start step; the preload step's result becomes the command's result.
  if (graphics::fileOpSaveLayer(e) != 0) return -1;
  folderAndCopySteps(e);
  // Failures to start are not reported; the script goes on.
  if (m.args.has(kFileOp.param("run")))
    openThroughShell(e, m.args.text(kFileOp.param("path")), m.args.text(kFileOp.param("params")),
                     false);
  else if (m.args.has(kFileOp.param("run_wait")))
    openThroughShell(e, m.args.text(kFileOp.param("path")), m.args.text(kFileOp.param("params")),
                     true);
  return graphics::fileOpPreload(e);
}

int8_t fileInfo(Engine& e) {
  script::ScriptMachine& m = e.script;
  const script::ArgumentBinder& a = m.args;
  if (m.args.bind(kFileInfo.slot) != 0) return -1;
  // The last naming parameter given wins.
  struct Naming {
    int parameter;
    InfoKind kind;
  };
  constexpr Naming kNamings[] = {{kFileInfo.param("file"), InfoKind::File},
                                 {kFileInfo.param("resource"), InfoKind::Resource},
                                 {kFileInfo.param("image"), InfoKind::Image},
                                 {kFileInfo.param("sound"), InfoKind::Sound}};
  std::optional<Naming> naming;
  // Later rows overwrite earlier ones, so with both "file" and "sound" given the sound lookup is
  // used.
  for (const Naming& n : kNamings)
    if (a.has(n.parameter)) naming = n;
  const script::VariableReference dest = m.args.destination(kFileInfo.param("result"));
  // Without any naming parameter nothing is stored and the command succeeds.
  if (!naming) return 0;
  // The name's ASCII letters are lowered before every lookup, the disk lookup included.
  std::string name = sjis::lowerAsciiCopy(a.text(naming->parameter));

  // Where the named object is found: on the disk (kind 0, or a loose file found by
  // the lookup), or only inside a pack.
  resources::LookupRecord record;
  bool exists = false;
  fs::path onDisk;
  if (naming->kind == InfoKind::File) {
    onDisk = diskPath(e, name, true);
    std::error_code error;
    exists = !onDisk.empty() && fs::exists(onDisk, error);
  } else if (naming->kind == InfoKind::Resource) {
    int found = resources::locateResource(e.resources, resources::normaliseDataName(name, {}),
                                          record, false);
    // Only a positive result from locateResource counts as found, while the extension lookup below
    // reports success with 0.
    exists = found > 0;
  } else {
    auto mode = naming->kind == InfoKind::Image ? resources::ExtensionMode::Image
                                                : resources::ExtensionMode::Sound;
    exists = resources::locateWithExtensions(e.resources, record, name, mode) == 0;
  }
  // Only a loose file found by a lookup gets a disk path here; a name found inside a pack keeps
  // onDisk empty, and a File-kind name keeps the path it was mapped to.
  if (exists && naming->kind != InfoKind::File &&
      record.source == resources::ResourceSource::LooseFile)
    onDisk = record.loosePath;

  // One answer is stored, chosen in the order exists, size, program; with none of the three
  // nothing is stored.
  if (a.has(kFileInfo.param("exists"))) {
    m.storeNumber(dest, exists ? 1 : 0);
  } else if (a.has(kFileInfo.param("size"))) {
    // The size of the file parameter 1 names, as found on the disk.
    int64_t size = 0;
    if (naming->kind == InfoKind::Resource) {
      const fs::path file = diskPath(e, a.text(kFileInfo.param("resource")), true);
      std::error_code error;
      if (!file.empty() && fs::is_regular_file(file, error))
        size = static_cast<int64_t>(fs::file_size(file, error));
      // Any error from the type check or the size read gives 0 rather than a partial value.
      if (error) size = 0;
    }
    m.storeNumber(dest, size);
  } else if (a.has(kFileInfo.param("program"))) {
    const script::Variable* variable = m.variables.find(dest.variable);
    // The program name is text, so it is stored only into a string variable; any other kind gets
    // 0.
    if (variable && variable->kind == script::kKindString) {
      std::string program;
      // A File-kind name never gets a program even when it exists, and a pack entry gets none
      // because it has no disk path; a program name CP932 cannot hold becomes empty.
      if (auto* desktop = services(e); desktop && naming->kind != InfoKind::File && !onDisk.empty())
        program = desktop->associatedProgram(onDisk.string());
      m.storeText(dest, sjis::fromUtf8(program).value_or(std::string()));
    } else {
      m.storeNumber(dest, 0);
    }
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::system_commands
