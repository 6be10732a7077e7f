// Process-wide values worked out at start-up and read by every subsystem: the
// directories, the argument table, the system facts and the run/abort flags.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/LocalTime.h"

namespace vx {

struct ProcessState {
  // Directory texts in the form scripts see: ASCII letters lowered, "\" separators,
  // a trailing "\". File operations map them onto the disk through the file layer.
  std::string executablePath;
  std::string gameDirectory;
  std::string saveDirectory;
  std::string dataDirectory;
  // The same game directory as a real (case-sensitive, "/"-separated) path.
  std::string gameDirectoryNative;

  // Entry 0 is the program path, entries 1-8 the first eight game arguments.
  std::array<std::string, 9> arguments;

  // This platform is newer than every known generation.
  uint8_t osGeneration = 255;
  int processorCount = 1;
  int workerCount = 1;
  int desktopWidth = 0;
  int desktopHeight = 0;
  int desktopBitsPerPixel = 32;
  int desktopRefreshRate = -1;

  bool packagedMode = false;
  bool releaseMode = false;
  bool screenSaverMode = false;
  bool directoryNotWritable = false;
  uint8_t restartRequest = 0;

  // Read by worker and sound threads, hence atomic.
  std::atomic<uint8_t> runFlag{1};
  std::atomic<uint8_t> abortFlag{0};

  // The local date and time when the player started (read by scripts beside "now").
  DateTimeFields startTime{};

  // The game's fixed title code: seeds the script key and names the per-user save folder.
  std::string titleCode;
};

}  // namespace vx
