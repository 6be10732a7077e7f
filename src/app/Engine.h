// The engine object: owns every subsystem and the process-wide state. There are no
// mutable globals; several engines can live in one process (tests do this).
//
// Subsystems are members here, each added by the subsystem's own header. Only app/
// and the command handlers (int8_t handler(Engine&)) take an Engine&; code below them
// takes the narrow interfaces the subsystems declare (a MessageSink, the resource
// store, a clock, ScriptHost), and tests/check-layering.sh keeps it so.
//
// There is no engine-wide lock: everything here belongs to the thread that runs the
// frames, and the main thread touches it only in its turn at the window events (the
// frame handoff keeps the two apart). Other threads have locks of their own: the
// sound system, the message reporter's queue, the debug log, the worker pool.
#pragma once

#include "app/DevelopmentMode.h"
#include "app/EngineScriptHost.h"
#include "app/FramePacer.h"
#include "app/FrameState.h"
#include "app/GameWindows.h"
#include "app/PlayClocks.h"
#include "app/ScriptInput.h"
#include "app/menus/MenuState.h"
#include "base/ProcessState.h"
#include "devtools/DebugLog.h"
#include "graphics/Compositor.h"
#include "graphics/ObjectTrees.h"
#include "graphics/effects/EffectState.h"
#include "graphics/images/ImageState.h"
#include "graphics/text/TextSystem.h"
#include "input/Input.h"
#include "messages/MessageReporter.h"
#include "movie/Movies.h"
#include "resources/ResourceStore.h"
#include "resources/Settings.h"
#include "save/SaveState.h"
#include "script/ScriptMachine.h"

namespace vx {

namespace platform {
class Platform;
}
namespace audio {
class SoundSystem;
class SoundFileLoader;
}  // namespace audio

// The platform's millisecond clock as the frame clock.
class PlatformFrameClock : public FrameClock {
 public:
  explicit PlatformFrameClock(platform::Platform& platform) : platform_(platform) {}
  uint32_t now() override;
  void sleep(uint32_t milliseconds) override;

 private:
  platform::Platform& platform_;
};

class Engine {
 public:
  explicit Engine(platform::Platform& platform);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  platform::Platform& platform;
  ProcessState process;
  MessageReporter messages;
  resources::Settings settings;
  resources::ResourceStore resources;

  PlatformFrameClock clock;
  FramePacer pacer;
  PlayClocks playClocks;
  FrameState frame;
  GameWindows windows;
  // Layers, tasks, sounds and menus.
  ObjectTrees trees;
  // Built menus, the full-screen menu bar and the notification-area icon.
  menus::MenuState menus;
  // The processor compositor and its workers; made at start-up from the settings.
  std::unique_ptr<Compositor> compositor;
  images::ImageState images;
  // What LAYER_DRAW's effects keep between uses (shuffle generator, swirl table, buffers).
  effects::EffectState effects;
  // Fonts, the text style slots and the rendered-character cache.
  vx::text::TextSystem text;
  devtools::DebugLog debugLog;
  // Waiting save blocks, memory slots and the save-file writer.
  save::SaveState saves;
  // Keys, mouse, joysticks and the cursor; the scripts read it through scriptInput.
  input::Input input;
  ScriptInput scriptInput;
  // What the script machine reaches of the engine (it never sees the engine itself).
  EngineScriptHost scriptHost;
  script::ScriptMachine script;
  // The sound system, made by start-up once the window exists (none before, or in
  // runs that never start up), and where it reads sound files from.
  std::unique_ptr<audio::SoundFileLoader> soundFiles;
  std::unique_ptr<audio::SoundSystem> sound;
  // The movie settings, the layer movie and the Flash window.
  movie::Movies movies;
  // The compiler link and the author's editor (development mode).
  DevelopmentMode development;
};

}  // namespace vx
