#include "app/Startup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "app/CompiledData.h"
#include "app/DevelopmentMode.h"
#include "app/Directories.h"
#include "app/Engine.h"
#include "app/MainLoop.h"
#include "app/PlayerOptions.h"
#include "app/SoundStartup.h"
#include "app/menus/MenuRuntime.h"
#include "base/LocalTime.h"
#include "base/ShiftJis.h"
#include "messages/Failure.h"
#include "platform/Platform.h"
#include "resources/FileLayer.h"
#include "resources/ResourceStore.h"
#include "resources/Settings.h"
#include "script/format/FormatCommon.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartLockName = "vextal1";
constexpr const char* kSettingsToolUtf8 = "エンジン設定.exe";
constexpr const char* kErrorCaptionUtf8 = "エラー";
constexpr const char* kTooOldSystemUtf8 = "Windows95/NT3.5/NT4 では起動できません。";
constexpr const char* kNoWindowUtf8 = "ウィンドウが生成できませんでした。";
constexpr const char* kSettingsToolMissingUtf8 = "設定プログラム[%s]を起動できませんでした。";
constexpr const char* kLicenceCaption = "License Information";

std::string keyFromPath(std::string path) {
  // Only single-byte "\" become ":"; a trail byte 0x5C belongs to its character.
  for (size_t i = 0; i < path.size(); i += sjis::charLength(path, i))
    if (path[i] == '\\') path[i] = ':';
  return path;
}

// A start that another copy refuses ends with one line saying why and a status that
// is not success, so a scripted run cannot pass without having run anything. Handing
// over to a running copy whose window came forward is what the user asked for: that
// start still says so, but ends with success.
constexpr int kStartRefusedStatus = 3;
constexpr char kHandedOver[] = "(its window was brought forward)";
int refuseStart(const std::string& reason) {
  std::fprintf(stderr, "vxplay: not started: %s\n", reason.c_str());
  return reason.find(kHandedOver) != std::string::npos ? 0 : kStartRefusedStatus;
}

// A headless run (a test, a CI job, a scripted capture) is a run of its own with
// nothing on screen to bring forward: it takes no single-instance lock, so two of
// them never refuse each other.
bool takesInstanceLocks(const Engine& engine) {
  return !engine.platform.headless();
}

void showBoxUtf8(Engine& engine, const char* captionUtf8, const std::string& textUtf8) {
  engine.platform.showMessageBox(captionUtf8, textUtf8, platform::BoxButtons::Ok,
                                 platform::BoxIcon::None);
}

// "/vxcfg": the settings tool is a separate program in the game directory.
void startSettingsTool(Engine& engine) {
  const fs::path dir = engine.process.gameDirectoryNative;
  for (const char* name : {kSettingsToolUtf8, "エンジン設定"}) {
    std::error_code ec;
    fs::path tool = dir / name;
    if (fs::is_regular_file(tool, ec) &&
        engine.platform.spawn(tool.string(), {"/vxcfg"}, dir.string()))
      return;
  }
  // Telling the user beats silently doing nothing.
  std::string text = kSettingsToolMissingUtf8;
  text.replace(text.find("%s"), 2, kSettingsToolUtf8);
  showBoxUtf8(engine, "", text);
}

// The temporary-file probe: can the game write into its data directory?
bool dataDirectoryWritable(const std::string& nativeDirectory) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 8; ++attempt) {
    fs::path probe =
        fs::path(nativeDirectory) / ("ini" + std::to_string(entropy() % 100000) + ".tmp");
    std::error_code ec;
    if (fs::exists(probe, ec)) continue;
    {
      std::ofstream out(probe, std::ios::binary);
      if (!out) return false;
    }
    return fs::remove(probe, ec);
  }
  return false;
}

// A game that is not packaged names its title code in "vxtitle.txt": the entry its
// archive carries, or a loose file beside the data, which the lookup finds first and
// which therefore overrides the archive's.
void readTitleCode(Engine& engine) {
  const std::string name(script::format::kTitleCodeFileName);
  resources::LookupRecord record;
  if (resources::locateResource(engine.resources, name, record, false) <= 0) return;
  resources::ResourceBuffer buffer;
  if (resources::readResource(engine.resources, record, name, buffer) != 0) return;
  engine.process.titleCode = script::format::parseTitleCodeFile(buffer.bytes);
}

}  // namespace

void setUpProcess(Engine& engine, const PlayerOptions& options) {
  ProcessState& p = engine.process;
  const std::string exe = engine.platform.executablePath();
  p.executablePath = resources::systemFormOfDirectory(exe);
  p.executablePath.pop_back();  // a file, not a directory: no trailing separator
  p.gameDirectoryNative = resolveGameDirectory(options.gameDirectory, exe);
  p.gameDirectory = resources::systemFormOfDirectory(p.gameDirectoryNative);
  engine.development.options = options.development;
  p.arguments.fill({});
  p.arguments[0] = p.executablePath;
  for (size_t i = 0; i < options.gameArguments.size() && i < 8; ++i)
    p.arguments[i + 1] =
        sjis::fromUtf8(options.gameArguments[i]).value_or(options.gameArguments[i]);
}

StartupResult initialise(Engine& engine, InstanceLocks& locks) {
  ProcessState& p = engine.process;
  auto& reporter = engine.messages;
  p.startTime = localDateTime(std::chrono::system_clock::now());

  resources::readEngineSettings(engine.settings, engine.resources);
  resources::readSaveLocation(engine.settings, engine.resources, engine.platform);

  // System facts. This platform reports no Windows generation: 255 passes every
  // threshold, as the newest known system would.
  p.osGeneration = 255;
  p.processorCount = std::max(1, engine.platform.processorCount());
  p.workerCount = std::min(engine.settings.machine.maxWorkers(), std::max(1, p.processorCount));
  const platform::DisplayMode desktop = engine.platform.desktopMode();
  p.desktopWidth = desktop.width;
  p.desktopHeight = desktop.height;
  p.desktopBitsPerPixel = desktop.bitsPerPixel;
  p.desktopRefreshRate = desktop.refreshRate < 60 ? -1 : desktop.refreshRate;
  if (p.osGeneration >= 1 && p.osGeneration <= 19) {
    showBoxUtf8(engine, kErrorCaptionUtf8, kTooOldSystemUtf8);
    return StartupResult::Stop;
  }

  // The two requests that do not start a game.
  if (sjis::equalsIgnoreCase(p.arguments[1], "/vxcfg")) {
    startSettingsTool(engine);
    return StartupResult::Stop;
  }
  if (sjis::equalsIgnoreCase(p.arguments[1], "/info")) {
    reporter.caption = kLicenceCaption;
    reporter.report(MessageCatalogue::kLicenceNotice, false);
    return StartupResult::Stop;
  }

  // The codecs are linked into the player, so there is no library to load or miss.

  if (resources::openPackArchives(engine.resources) != 0) return StartupResult::Stop;
  // A packaged executable carries its code; any other game's code is read now that
  // its archives are open. The save folder's name depends on it.
  if (p.titleCode.empty()) readTitleCode(engine);
  resources::composeSaveDirectory(engine.settings, engine.resources, engine.platform);

  // The directory lock guards the game from here on (a packaged game keeps the
  // executable's lock instead).
  if (takesInstanceLocks(engine) && !p.packagedMode) {
    locks.lockB = engine.platform.tryLock(locks.keyB);
    if (!locks.lockB) {
      const bool raised = engine.platform.activateOtherInstance(locks.keyA);
      locks.refusal = raised ? std::string("the game is already running ") + kHandedOver
                             : "the game is already running";
      return StartupResult::Stop;
    }
    locks.lockA.reset();
  }

  // The game's data is read where the game is, or compiled from its sources.
  if (!setUpDataDirectory(engine)) return StartupResult::Stop;
  // A game compiled just now brought its title code with it, and the save folder's
  // name follows the code.
  if (p.titleCode.empty() && engine.development.active) {
    readTitleCode(engine);
    resources::composeSaveDirectory(engine.settings, engine.resources, engine.platform);
  }
  p.directoryNotWritable = !dataDirectoryWritable(p.gameDirectoryNative);

  if (resources::loadCompiledConfiguration(engine.settings, engine.resources) != 0)
    return StartupResult::Stop;
  const resources::GameConfiguration& config = engine.settings.game;
  reporter.debugMode = config.debugMode;
  engine.script.run.debugMode = config.debugMode;
  GameWindow& main = engine.windows.main();
  main.logicalWidth = config.screenWidth;
  main.logicalHeight = config.screenHeight;
  main.title = config.title;
  main.shown = config.mainWindowShown;

  // The screen layer set, shown by window 0.
  {
    Failure failure;
    if (!engine.trees.setupScreen(main.logicalWidth, main.logicalHeight, &failure)) {
      reportFailure(reporter, failure, false);
      return StartupResult::Stop;
    }
  }

  // Windows made for frames on a thread of their own must be usable from it.
  if (config.frameThread) engine.platform.prepareFrameThread();
  // The main window appears after the first frame (when the game wants it shown).
  if (!createMainWindow(engine, false)) {
    showBoxUtf8(engine, kErrorCaptionUtf8, kNoWindowUtf8);
    return StartupResult::Stop;
  }
  engine.platform.showCursor(false);
  engine.platform.showCursor(true);

  createSoundRoot(engine);

  if (loadCompiledData(engine) != 0) {
    requestCloseByProgram(engine);
    return StartupResult::DataNotLoaded;
  }

  // The compositor's tables and its workers, at the processor level the machine and
  // the user's switches allow. A worker that cannot start stops start-up.
  {
    auto compositor = Compositor::start(engine.settings.machine, p.processorCount);
    if (!compositor) {
      reportFailure(reporter, compositor.failure(), false);
      return StartupResult::Stop;
    }
    engine.compositor = std::move(*compositor);
  }

  engine.input.initJoysticks();
  if (!startSound(engine)) return StartupResult::Stop;

  engine.playClocks.reset();
  engine.pacer.start();
  return StartupResult::Run;
}

void shutdown(Engine& engine) {
  stopSound(engine);
  engine.process.abortFlag = 1;
  engine.compositor.reset();  // stops the workers
  // The icon leaves the tray with the program; the built menus go with their windows.
  menus::removeTrayIcon(engine);
  engine.menus.tables = {};
  GameWindow& main = engine.windows.main();
  if (main.handle && main.handle->fullscreen()) main.handle->setFullscreen(false);
  engine.platform.showCursor(true);
  for (int i = GameWindows::kCount - 1; i >= 0; --i) engine.windows[i].handle.reset();
}

int runPlayer(Engine& engine, const PlayerOptions& options, const FrameObserver& observer) {
  // The settings tool, the licence notice and a second copy must not leave a
  // window behind, so nothing here creates one before initialise() decides.
  InstanceLocks locks;
  // Entry: a copy that is starting right now holds this lock for a moment.
  std::unique_ptr<platform::InstanceLock> startLock;
  if (takesInstanceLocks(engine)) {
    startLock = engine.platform.tryLock(kStartLockName);
    if (!startLock) return refuseStart("another copy of the player is starting");
  }
  setUpProcess(engine, options);
  locks.keyA = keyFromPath(engine.process.executablePath);
  engine.windows.classNameBase = sjis::toUtf8Lossy(locks.keyA);
  locks.keyB = keyFromPath(engine.process.gameDirectory);
  if (takesInstanceLocks(engine)) {
    locks.lockA = engine.platform.tryLock(locks.keyA);
    if (!locks.lockA) {
      return refuseStart(engine.platform.activateOtherInstance(locks.keyA)
                             ? std::string("the player is already running ") + kHandedOver
                             : std::string("the player is already running"));
    }
  }
  startLock.reset();

  std::error_code ec;
  fs::current_path(engine.process.gameDirectoryNative, ec);
  resources::checkAppendedBlock(engine.resources, engine.platform.executablePath());

  StartupResult result = initialise(engine, locks);
  if (result == StartupResult::Run) runMainLoop(engine, observer);
  shutdown(engine);
  if (!locks.refusal.empty()) return refuseStart(locks.refusal);
  const int exitCode = engine.messages.lastReportFatal() ? 1 : 0;
  if (engine.process.restartRequest)
    engine.platform.spawn(engine.platform.executablePath(), {}, engine.process.gameDirectoryNative);
  return exitCode;
}

}  // namespace vx
