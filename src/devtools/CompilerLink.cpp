/*
 * Drives the player's half of the compiler link as one blocking call. runCompilerLink checks the
 * compiler and the directory, fills a fresh control block and starts the compiler. It polls until
 * an answer or the compiler's end, then creates a data block of the announced size, signals it,
 * waits for the compiler to end and parses a private copy with readRecords. Each early return goes
 * through ended, so a result carries its outcome plus only the field that outcome explains.
 */
#include "devtools/CompilerLink.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "devtools/CompilerLinkBlock.h"
#include "messages/MessageNumbers.h"
#include "platform/SharedMemory.h"

namespace vx::devtools {

namespace fs = std::filesystem;

namespace {

// Each poll sleeps before it checks, so even an answer written at once costs one period.
constexpr auto kPollPeriod = std::chrono::milliseconds(10);

// The data block was refused: the compiler ends without filling it.
constexpr uint32_t kDataBlockRefused = 2;

CompilerLinkResult ended(LinkOutcome outcome) {
  CompilerLinkResult result;
  result.outcome = outcome;
  return result;
}

// An empty path is rejected before the filesystem is asked, and the error_code overload turns a
// filesystem error into false rather than an exception.
bool compilerPresent(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

CompilerLinkResult runCompilerLink(const CompilerLinkRequest& request,
                                   const ProcessStarter& start) {
  using namespace link;
  if (!compilerPresent(request.compiler)) return ended(LinkOutcome::CompilerMissing);
  // The directory must fit with its NUL; a longer one would reach the compiler cut.
  if (request.gameDirectory.size() >= kDirectoryBytes) return ended(LinkOutcome::NoExchange);

  const std::string controlName = platform::uniqueSharedMemoryName(kControlBlockBase);
  auto control = platform::SharedMemory::create(controlName, kControlBytes);
  if (!control) return ended(LinkOutcome::NoExchange);
  uint8_t* block = control->data();
  // The tag and directory are written before the compiler is started, so the block is complete
  // before the compiler can look at it.
  storeWord(block, kRequestTag, kRequestTagValue);
  std::memcpy(block + kDirectory, request.gameDirectory.data(), request.gameDirectory.size());

  auto compiler = start(request.compiler, {"link", controlName}, request.gameDirectory);
  if (!compiler) return ended(LinkOutcome::CouldNotStart);

  // The answer, or the compiler's end without one.
  for (;;) {
    std::this_thread::sleep_for(kPollPeriod);
    // Only the exact value 1 counts as an answer, and it is checked before liveness, so an answer
    // stored just before the compiler exits is still taken.
    if (loadWord(block, kResultReady) == 1) break;
    if (!compiler->running()) {
      CompilerLinkResult result = ended(LinkOutcome::EndedWithoutAnswer);
      result.exitStatus = compiler->wait();
      return result;
    }
  }

  const uint32_t count = loadWord(block, kFileCount);
  // A stored 0 becomes 16 bytes, so the data block is never created with size zero.
  const uint32_t size = announcedDataBytes(loadWord(block, kDataBytes));
  // The limits are checked before anything is mapped; storing 2 lets the compiler stop waiting for
  // a data block, and the wait then lets it finish.
  if (size > kMaxDataBytes || count > kMaxFiles) {
    storeWord(block, kDataBlockReady, kDataBlockRefused);
    compiler->wait();
    CompilerLinkResult result = ended(LinkOutcome::Damaged);
    result.failure =
        Failure(msg::kCompilerDataDamaged,
                {std::to_string(count) + " files in " + std::to_string(size) +
                 " bytes announced (at most " + std::to_string(kMaxDataBytes) + " bytes)"});
    return result;
  }
  auto data = platform::SharedMemory::create(controlName + std::string(kDataBlockSuffix), size);
  if (!data) {
    storeWord(block, kDataBlockReady, kDataBlockRefused);
    compiler->wait();
    return ended(LinkOutcome::NoExchange);
  }
  // Storing 1 tells the compiler it may fill the block; the wait that follows keeps the player
  // from reading while the compiler still writes.
  storeWord(block, kDataBlockReady, 1);
  compiler->wait();

  // Copied out of the shared block first: the compiler has ended, but nothing it
  // left behind is read in place.
  std::vector<uint8_t> copy(data->data(), data->data() + data->size());
  CompilerLinkResult result;
  const char* directory = reinterpret_cast<const char*>(block + kDirectory);
  // strnlen stops inside the field even without a NUL: the field holds 512 - 132 = 380 bytes, so
  // at most 379 are taken.
  result.dataDirectory.assign(directory, strnlen(directory, kDirectoryBytes - 1));
  const bool succeeded = block[kSucceeded] == 1;

  auto files = readRecords(copy, count);
  if (!files) {
    result.outcome = LinkOutcome::Damaged;
    result.failure = files.failure();
    return result;
  }
  for (auto& file : *files) {
    // The diagnostics record becomes text, kept for both Compiled and NotCompiled; every other
    // record becomes a file.
    if (file.name == kDiagnosticsName)
      result.diagnostics.assign(file.bytes.begin(), file.bytes.end());
    else
      result.files.push_back(std::move(file));
  }
  result.outcome = succeeded ? LinkOutcome::Compiled : LinkOutcome::NotCompiled;
  // A failed compile keeps its diagnostics but hands back no files.
  if (!succeeded) result.files.clear();
  return result;
}

}  // namespace vx::devtools
