/*
 * Starts and stops the sound system from the engine's state. startSound builds the store-backed
 * file loader and hands it, with the sound tree, mode and a debug-log writer, to the sound system.
 * soundFrame feeds it the pause state each frame.
 */
#include "app/SoundStartup.h"

#include <string>

#include "app/Engine.h"
#include "audio/SoundSystem.h"
#include "audio/StoreSoundFiles.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"

namespace vx {

void createSoundRoot(Engine& engine) {
  audio::SoundEngine::prepareTree(engine.trees.sounds);
}

bool startSound(Engine& engine) {
  engine.soundFiles = std::make_unique<audio::StoreSoundFiles>(engine.resources);
  audio::SoundSystemSetup setup;
  setup.platform = &engine.platform;
  setup.tree = &engine.trees.sounds;
  setup.loader = engine.soundFiles.get();
  // Mode values above 2 are clamped to 2.
  setup.mode = static_cast<audio::SoundMode>(std::min<uint8_t>(engine.settings.game.soundMode, 2));
  setup.log = [&engine](std::string_view line) {
    engine.debugLog.write(devtools::DebugLog::kFileName, false, line);
  };
  // A headless run has a virtual clock: its sound ticks run in the frames instead.
  setup.threaded = !engine.platform.headless();
  engine.sound = std::make_unique<audio::SoundSystem>(setup);
  const std::string_view failure =
      audio::deviceFailureText(engine.sound->deviceStatus(), engine.sound->requestedMode());
  // A device failure is only shown; start-up goes on, and the script's soundWorks value carries
  // whether sound works.
  if (!failure.empty())
    engine.platform.showMessageBox(audio::kDeviceFailureCaption, failure, platform::BoxButtons::Ok,
                                   platform::BoxIcon::None);
  engine.script.hostValues.soundWorks = engine.sound->soundWorks();
  return engine.sound->createKeepAlive();
}

void soundFrame(Engine& engine) {
  if (!engine.sound) return;
  audio::SoundHostState host;
  host.runInBackground = engine.playClocks.runInBackground();
  host.inactivePause = engine.playClocks.inactivePause();
  host.mainWindowActive = engine.windows.main().active;
  engine.sound->frame(engine.platform.ticks(), host);
}

void stopSound(Engine& engine) {
  // The sound system goes first because it was given a raw pointer to the loader in soundFiles.
  engine.sound.reset();
  engine.soundFiles.reset();
}

}  // namespace vx
