// SOUND: finds or creates the node, loads a file into a leaf, then turns every given
// argument into a request for the sound thread, in a fixed order, waiting where the
// script must see the effect before it goes on.
#include "app/Engine.h"
#include "audio/SoundSystem.h"
#include "audio/commands/SoundCommandSupport.h"
#include "audio/commands/SoundCommands.h"
#include "base/AsciiCase.h"
#include "messages/MessageNumbers.h"
#include "resources/ResourceStore.h"

namespace vx::script::commands {

namespace {

using namespace audio;

// The command's descriptor: its argument slot, its name for messages and the index of each
// parameter below.
constexpr auto kSound = command("SOUND");
constexpr int kSoundSlot = kSound.slot;
constexpr std::string_view kCommandName = kSound.row().name;

constexpr int kName = kSound.param("name");
constexpr int kEnable = kSound.param("enable");
constexpr int kFile = kSound.param("file");
constexpr int kPlay = kSound.param("play");
constexpr int kPause = kSound.param("pause");
constexpr int kFade = kSound.param("fade");
constexpr int kStart = kSound.param("start");
constexpr int kLoopStart = kSound.param("loop_start");
constexpr int kLoopEnd = kSound.param("loop_end");
constexpr int kPlays = kSound.param("plays");
constexpr int kVolume = kSound.param("volume");
constexpr int kPan = kSound.param("pan");
constexpr int kFrequency = kSound.param("frequency");
constexpr int kReserved = kSound.param("reserved");

// The setters posted without waiting, in the order they run.
struct SetterRow {
  int param;
  SoundOp op;
};
// Each given setter is posted in this row order, after the file and enable and before volume, play
// and pause; reserved posts a Nop.
constexpr SetterRow kSetters[] = {
    {kStart, SoundOp::SetStart},     {kLoopStart, SoundOp::SetLoopStart},
    {kLoopEnd, SoundOp::SetLoopEnd}, {kPlays, SoundOp::SetPlays},
    {kPan, SoundOp::SetPan},         {kFrequency, SoundOp::SetFrequency},
    {kReserved, SoundOp::Nop},
};

// Keeps the low 32 bits of the argument value.
int32_t narrow(int64_t v) {
  return static_cast<int32_t>(v);
}

// Step 4: a file for the node. 1 to go on, 0 to end the command quietly, -1 failed.
int loadFile(Engine& e, SoundEngine& sound, ObjectNode& node, std::string_view given) {
  SoundChannel& c = *channelOf(&node);
  bool busy = false;
  {
    auto guard = sound.lock();
    // The state is read under the lock because the sound thread changes it.
    busy = c.state != ChannelState::Idle;
  }
  // A loaded or playing channel is unloaded, and waited for, so the new load starts from Idle.
  if (busy) sound.postAndWait(&node, SoundOp::Unload, 0);

  std::string name(given);
  resources::LookupRecord record;
  // name is passed so the lookup can hand back the name it found; the kind is judged from name
  // afterwards.
  const int located =
      resources::locateWithExtensions(e.resources, record, name, resources::ExtensionMode::Sound);
  if (located < 0) return -1;
  // A result of 1 ends the whole command with 0, so no other argument is applied; a negative
  // result fails it.
  if (located == 1) return 0;
  SourceKind kind = SourceKind::None;
  // Only .wav and .ogg endings, in any case, are accepted; anything else reports an unsupported
  // type and fails.
  if (endsWithIgnoreCase(name, ".wav"))
    kind = SourceKind::Wave;
  else if (endsWithIgnoreCase(name, ".ogg"))
    kind = SourceKind::OggVorbis;
  if (kind == SourceKind::None) {
    e.messages.reportScript(msg::kUnsupportedImageType, true,
                            {std::string(kCommandName), std::string(given)});
    return -1;
  }
  {
    auto guard = sound.lock();
    // The kind is set before the load is posted, so the sound thread has it when it prepares the
    // source.
    c.sourceKind = kind;
  }
  // The sound thread reads the file where it was found here, without a second lookup.
  sound.postAndWait(&node, SoundOp::Load, 0, name, &record);
  return 1;
}

}  // namespace

int8_t soundCommand(Engine& e) {
  ArgumentBinder& a = e.script.args;
  // Arguments are bound and checked even when sound does not work; after that the command does
  // nothing and succeeds.
  if (a.bind(kSoundSlot) != 0) return -1;
  if (!e.sound || !e.sound->soundWorks()) return 0;
  SoundEngine& sound = e.sound->engine();

  SoundNodeLookup found;
  if (!findSoundNode(e, a.text(kName), found)) return -1;
  const bool fileGiven = a.has(kFile);
  // No node of that name: a group given a file fails, a single sound without a file is a no-op,
  // and any other case creates the node.
  if (!found.node) {
    if (found.isGroup && fileGiven) {
      e.messages.reportScript(msg::kSoundGroupFile, true, {std::string(kCommandName)});
      return -1;
    }
    if (!found.isGroup && !fileGiven) return 0;
    found.node = createSoundNode(e, found);
    if (!found.node) return -1;
  }
  ObjectNode& node = *found.node;

  if (fileGiven) {
    const int loaded = loadFile(e, sound, node, a.text(kFile));
    // Both 0 (ended quietly) and -1 end the command here.
    if (loaded <= 0) return static_cast<int8_t>(loaded);
  }
  if (a.has(kEnable)) {
    int32_t volume = 0;
    {
      // enabled is written under the lock, and the channel's current volume is posted again so it
      // is set anew together with the new enabled value.
      auto guard = sound.lock();
      SoundChannel& c = *channelOf(&node);
      c.enabled = static_cast<int8_t>(a.value(kEnable));
      volume = c.volume;
    }
    sound.post(&node, SoundOp::SetVolume, volume);
  }
  for (const SetterRow& row : kSetters) {
    if (!a.has(row.param)) continue;
    if (row.param == kPlays) {
      // plays is also stored directly as playsLimit, under the lock, before its request is posted.
      auto guard = sound.lock();
      channelOf(&node)->playsLimit = narrow(a.value(kPlays));
    }
    sound.post(&node, row.op, narrow(a.value(row.param)));
  }
  // With play given, the volume is posted as the target volume; otherwise it is set at once.
  if (a.has(kVolume))
    sound.post(&node, a.has(kPlay) ? SoundOp::SetTargetVolume : SoundOp::SetVolume,
               narrow(a.value(kVolume)));
  if (a.has(kPlay)) {
    const int32_t fade = narrow(a.value(kFade, 0));
    // Only a play value of 1 starts playback and is waited for; any other value posts a fade-out
    // stop with the same fade, not waited for.
    if (a.value(kPlay) == 1)
      sound.postAndWait(&node, SoundOp::Play, fade);
    else
      sound.post(&node, SoundOp::FadeOutStop, fade);
  }
  // Pause is waited for; 1 pauses and any other value passes 0.
  if (a.has(kPause)) sound.postAndWait(&node, SoundOp::Pause, a.value(kPause) == 1 ? 1 : 0);
  return 0;
}

}  // namespace vx::script::commands
