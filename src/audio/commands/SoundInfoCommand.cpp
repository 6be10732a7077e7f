// SOUND_INFO: stores one property of a sound node into a variable. The first of the
// selectors 1 to 7 that is given decides; without one, every given selector of the
// rest stores in a fixed order, so the last of them is what remains.
#include <array>
#include <cstdlib>
#include <variant>

#include "app/Engine.h"
#include "audio/SoundSystem.h"
#include "audio/commands/SoundCommandSupport.h"
#include "audio/commands/SoundCommands.h"

namespace vx::script::commands {

namespace {

using namespace audio;

// The slot and every parameter index come from the command's declaration; read switches on these
// indices, so they must be compile-time constants and distinct from one another.
constexpr auto kSoundInfo = command("SOUND_INFO");
constexpr int kSoundInfoSlot = kSoundInfo.slot;

constexpr int kName = kSoundInfo.param("name");
constexpr int kLoaded = kSoundInfo.param("loaded");
constexpr int kEnable = kSoundInfo.param("enable");
constexpr int kPlaying = kSoundInfo.param("playing");
constexpr int kPause = kSoundInfo.param("pause");
constexpr int kVolume = kSoundInfo.param("volume");
constexpr int kPan = kSoundInfo.param("pan");
constexpr int kFrequency = kSoundInfo.param("frequency");
constexpr int kFile = kSoundInfo.param("file");
constexpr int kKind = kSoundInfo.param("kind");
constexpr int kStart = kSoundInfo.param("start");
constexpr int kLoopStart = kSoundInfo.param("loop_start");
constexpr int kLoopEnd = kSoundInfo.param("loop_end");
constexpr int kPlays = kSoundInfo.param("plays");
constexpr int kPasses = kSoundInfo.param("passes");
constexpr int kPosition = kSoundInfo.param("position");
constexpr int kLength = kSoundInfo.param("length");
constexpr int kChannels = kSoundInfo.param("channels");
constexpr int kBits = kSoundInfo.param("bits");
constexpr int kRate = kSoundInfo.param("rate");
constexpr int kLevelLeft = kSoundInfo.param("level_left");
constexpr int kLevelRight = kSoundInfo.param("level_right");
constexpr int kDecode = kSoundInfo.param("decode");
constexpr int kResult = kSoundInfo.param("result");

constexpr std::array kFirstWins{kLoaded, kEnable, kPlaying, kPause, kVolume, kPan, kFrequency};
// Order here is the store order, so a later entry overwrites an earlier one: given file and
// length, length is what stays.
constexpr std::array kLastWins{kKind,  kFile,   kStart,     kLoopStart,  kLoopEnd,
                               kPlays, kPasses, kPosition,  kLength,     kChannels,
                               kBits,  kRate,   kLevelLeft, kLevelRight, kDecode};

using InfoValue = std::variant<int64_t, std::string>;

// The level of one sample of the frame at the play cursor; -1 when it cannot be read.
int64_t channelLevel(const SoundChannel& c, bool right) {
  const PcmFormat& f = c.format;
  // Only mono or stereo at 8 or 16 bits is read, so one frame is at most 2 × 2 = 4 bytes and fits
  // the array.
  if (!c.output || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16)) return -1;
  std::array<uint8_t, 4> frame{};
  const size_t bytes = size_t(f.bits / 8) * f.channels;
  if (!c.output->frameAtPlayCursor(std::span<uint8_t>(frame.data(), bytes))) return -1;
  // The right level of a mono sound reads the only sample, so it equals the left level.
  const size_t sample = right && f.channels == 2 ? 1 : 0;
  // 8-bit samples are unsigned around 128: byte 32 gives |32 − 128| = 96.
  if (f.bits == 8) return std::abs(int{frame[sample]} - 128);
  // 16-bit samples are little-endian and signed: bytes 00 80 give −32768, whose magnitude 32768
  // still fits in int.
  const int16_t v = static_cast<int16_t>(frame[2 * sample] | (frame[2 * sample + 1] << 8));
  return std::abs(int{v});
}

InfoValue read(const SoundChannel& c, int selector) {
  switch (selector) {
    case kLoaded:
      return int64_t{c.sourceKind != SourceKind::None ? 1 : 0};
    case kEnable:
      return int64_t{c.enabled};
    case kPlaying:
      return int64_t{isPlaying(c.state) ? 1 : 0};
    case kPause:
      return int64_t{c.paused};
    case kVolume:
      return int64_t{c.volume};
    case kPan:
      return int64_t{c.pan};
    case kFrequency:
      return int64_t{c.frequency};
    case kFile:
      return c.fileName;
    case kKind:
      return int64_t{static_cast<int8_t>(c.sourceKind)};
    case kStart:
      return int64_t{c.startPosition};
    case kLoopStart:
      return int64_t{c.loopStart};
    case kLoopEnd:
      return int64_t{c.loopEnd};
    case kPlays:
      return int64_t{c.playsLimit};
    case kPasses:
      return int64_t{c.passesDone};
    case kPosition:
      // Milliseconds played: at 176400 bytes per second, 352800 played bytes give 2000; a zero
      // rate yields 0 instead of dividing.
      return c.bytesPerSecond > 0 ? c.playedBytes * 1000 / c.bytesPerSecond : 0;
    case kLength:
      return c.length;
    case kChannels:
      return int64_t{c.format.channels};
    case kBits:
      return int64_t{c.format.bits};
    case kRate:
      return int64_t{c.format.rate};
    case kLevelLeft:
      return channelLevel(c, false);
    case kLevelRight:
      return channelLevel(c, true);
    case kDecode:
      return int64_t{static_cast<int8_t>(c.decodeMode)};
    default:
      return int64_t{0};
  }
}

}  // namespace

int8_t soundInfo(Engine& e) {
  ScriptMachine& m = e.script;
  ArgumentBinder& a = m.args;
  if (a.bind(kSoundInfoSlot) != 0) return -1;
  SoundNodeLookup found;
  if (!findSoundNode(e, a.text(kName), found)) return -1;
  // The destination is bound before the channel check because both the empty store below and the
  // selector stores write to it.
  const VariableReference destination = a.destination(kResult);
  const SoundChannel* channel = channelOf(found.node);
  if (!channel) {
    m.storeEmpty(destination);
    // With no channel there is nothing to read, so the result is emptied rather than left holding
    // an older value.
    return m.engineAborted() ? -1 : 0;
  }

  std::vector<int> selectors;
  for (int s : kFirstWins)
    if (a.has(s)) {
      selectors.push_back(s);
      break;
    }
  if (selectors.empty())
    for (int s : kLastWins)
      if (a.has(s)) selectors.push_back(s);

  for (int s : selectors) {
    InfoValue value;
    // Reading under the sound engine's lock keeps the channel's fields from changing mid-read, and
    // the lock is released before the store; without a sound system there is no engine to lock.
    if (e.sound) {
      auto guard = e.sound->engine().lock();
      value = read(*channel, s);
    } else {
      value = read(*channel, s);
    }
    if (const int64_t* number = std::get_if<int64_t>(&value)) {
      m.storeNumber(destination, *number);
    } else {
      // A text value is stored only into a string variable; otherwise this selector stores nothing
      // and the destination keeps the previous selector's number.
      const Variable* variable = m.variables.find(destination.variable);
      if (variable && variable->kind == kKindString)
        m.storeText(destination, std::get<std::string>(value));
    }
    // Checked after every store so that no later selector is read once the engine has aborted.
    if (m.engineAborted()) return -1;
  }
  return 0;
}

}  // namespace vx::script::commands
