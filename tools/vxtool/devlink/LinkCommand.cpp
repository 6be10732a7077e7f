#include "vxtool/devlink/LinkCommand.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/ShiftJis.h"
#include "devtools/CompilerLinkBlock.h"
#include "platform/SharedMemory.h"
#include "script/format/FormatCommon.h"
#include "vxtool/devlink/SourceFolder.h"

namespace vx::tool {

namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(10);
// A player that never answers (it was killed, say) must not leave the tool waiting.
constexpr auto kAnswerTimeout = std::chrono::seconds(60);

// The files the player looks up: the compiled data and the title code, named as the
// resource lookup asks for them ("vxbin\vxc.vbn").
std::vector<resources::NamedBytes> playerFiles(const compiler::CompiledGame& game) {
  std::vector<resources::NamedBytes> files;
  for (const auto& [name, bytes] : game.files) {
    if (name != script::format::kTitleCodeFileName && name.rfind("vxbin/", 0) != 0) continue;
    std::string dataName = name;
    for (char& c : dataName)
      if (c == '/') c = '\\';
    files.push_back({std::move(dataName), bytes});
  }
  return files;
}

}  // namespace

int runLink(const Arguments& args) {
  using namespace devtools::link;
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: vxtool link CONTROL_BLOCK (started by vxplay)\n");
    return 2;
  }
  auto control = platform::SharedMemory::open(args[0], kControlBytes);
  if (!control || loadWord(control->data(), kRequestTag) != kRequestTagValue) {
    std::fprintf(stderr, "vxtool link: no request from the player in '%s'\n", args[0].c_str());
    return 1;
  }
  uint8_t* block = control->data();
  const char* directoryText = reinterpret_cast<const char*>(block + kDirectory);
  const std::string directory(directoryText, strnlen(directoryText, kDirectoryBytes - 1));

  SourceFolder folder;
  std::string error;
  compiler::Diagnostics diagnostics;
  compiler::CompiledGame game;
  bool compiled = false;
  if (!readSourceFolder(directory, folder, error)) {
    diagnostics.error(folder.sources.configName, {1, 1}, error);
  } else {
    compiled = compiler::compileGame(folder.sources, {}, game, diagnostics);
  }
  std::vector<resources::NamedBytes> files;
  if (compiled) {
    files = playerFiles(game);
  } else {
    // The author's terminal sees the errors too, as `vxtool compile` prints them.
    const std::string text = diagnostics.text();
    std::fputs(text.c_str(), stderr);
    files.push_back(
        {std::string(kDiagnosticsName), std::vector<uint8_t>(text.begin(), text.end())});
  }
  const std::vector<uint8_t> records = writeRecords(files);
  if (records.size() > kMaxDataBytes) {
    std::fprintf(stderr,
                 "vxtool link: %zu bytes of compiled files are more than the player takes\n",
                 records.size());
    return 1;
  }

  // The data folder is the source folder: the assets are read there as loose files.
  storeWord(block, kFileCount, static_cast<uint32_t>(files.size()));
  storeWord(block, kDataBytes, static_cast<uint32_t>(records.size()));
  block[kSucceeded] = compiled ? 1 : 0;
  storeWord(block, kResultReady, 1);

  const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  uint32_t answer = 0;
  while ((answer = loadWord(block, kDataBlockReady)) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "vxtool link: the player did not answer\n");
      return 1;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  if (answer != 1) return 1;  // the player refused the data block
  auto data = platform::SharedMemory::open(args[0] + std::string(kDataBlockSuffix),
                                           announcedDataBytes(uint32_t(records.size())));
  if (!data) {
    std::fprintf(stderr, "vxtool link: the player's data block is missing\n");
    return 1;
  }
  std::memcpy(data->data(), records.data(), records.size());
  return compiled ? 0 : 1;
}

}  // namespace vx::tool
