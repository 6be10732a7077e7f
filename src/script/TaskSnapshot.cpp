/*
 * Converts a task's position to and from a text of letter digits. writeTaskSnapshot writes the
 * fixed header, then the block, call-frame and loop stacks, each after its depth, then the marker,
 * the instruction index, and the script name with its length. readTaskSnapshot reads the same
 * fields in the same order, checks each depth and each frame's script against its limit, and finds
 * the script by name before it changes the task. Every number has a fixed width, so both functions
 * must keep the same field order and widths.
 */
#include "script/TaskSnapshot.h"

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "script/ScriptMachine.h"

namespace vx::script {

namespace {
// The most name bytes taken from a snapshot for the script lookup.
constexpr size_t kMaxNameBytes = 262;

// Writes the low `letters` nibbles of value, most significant first, each as 'a' plus the nibble,
// and drops any higher bits. Example: 0x1F with 2 letters gives "bp", and -1 cast to uint32 with 8
// letters gives eight 'p's, which the int32 cast reads back as -1.
void put(std::string& out, uint32_t value, int letters) {
  for (int i = letters - 1; i >= 0; --i) out += static_cast<char>('a' + ((value >> (4 * i)) & 15));
}

// Reads fixed-width letter numbers; any other character or the end of the text fails.
class LetterReader {
 public:
  explicit LetterReader(std::string_view text) : text_(text) {}
  // Fails when fewer than `letters` characters remain. A character outside 'a'-'p' fails after the
  // position has already moved, and every caller here stops at the first failure.
  bool number(int letters, uint32_t& value) {
    if (text_.size() - at_ < static_cast<size_t>(letters)) return false;
    value = 0;
    for (int i = 0; i < letters; ++i) {
      char c = text_[at_++];
      if (c < 'a' || c > 'p') return false;
      value = value << 4 | static_cast<uint32_t>(c - 'a');
    }
    return true;
  }
  // Requires the first eight bytes to be 1 through 8, the bytes writeTaskSnapshot puts first, and
  // places the reader just after them.
  bool header() {
    if (text_.size() < 8) return false;
    for (int i = 0; i < 8; ++i)
      if (static_cast<uint8_t>(text_[i]) != i + 1) return false;
    at_ = 8;
    return true;
  }
  // Returns up to n characters from the current position without moving it. A length past the end
  // takes only what remains, and any text after the name is never read.
  std::string_view rest(size_t n) {
    size_t avail = text_.size() - at_;
    return text_.substr(at_, n < avail ? n : avail);
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::string writeTaskSnapshot(const ScriptMachine& m, const ScriptTask& t) {
  std::string out;
  for (char c = 1; c <= 8; ++c) out += c;
  put(out, static_cast<uint32_t>(t.blockDepth), 2);
  for (int i = 0; i < t.blockDepth; ++i) {
    put(out, t.blocks[i].loopDepth, 2);
    put(out, static_cast<uint32_t>(t.blocks[i].start), 8);
    put(out, static_cast<uint32_t>(t.blocks[i].end), 8);
  }
  put(out, static_cast<uint32_t>(t.callDepth), 2);
  for (int i = 0; i < t.callDepth; ++i) {
    const CallFrame* f = t.frames[i].get();
    // A null frame pointer is written as a default CallFrame, so the written depth still matches
    // the number of frames that follow.
    CallFrame empty;
    if (!f) f = &empty;
    put(out, f->blockDepth, 2);
    put(out, f->loopDepth, 2);
    put(out, static_cast<uint32_t>(f->returnIndex), 8);
    put(out, f->returnScript, 8);
  }
  put(out, static_cast<uint32_t>(t.loopDepth), 2);
  for (int i = 0; i < t.loopDepth; ++i) {
    const LoopEntry& l = t.loops[i];
    put(out, l.blockDepth, 2);
    put(out, static_cast<uint32_t>(l.bodyStart), 8);
    put(out, static_cast<uint32_t>(l.end), 8);
    put(out, static_cast<uint32_t>(l.counter), 8);
    put(out, static_cast<uint32_t>(l.count), 8);
  }
  put(out, static_cast<uint32_t>(t.markerA), 8);
  put(out, static_cast<uint32_t>(t.index), 8);
  std::string_view name = m.scriptName(t.script);
  put(out, static_cast<uint32_t>(name.size()), 8);
  out += name;
  return out;
}

int readTaskSnapshot(ScriptMachine& m, ScriptTask& t, std::string_view text) {
  LetterReader in(text);
  auto bad = [&] { return m.reportError(msg::kInternal); };
  if (!in.header()) return bad();
  // Everything is read into a copy first, so a damaged text leaves the task as it was.
  ScriptTask copy;
  uint32_t v = 0, w = 0, x = 0, y = 0, z = 0;
  if (!in.number(2, v) || v > kMaxBlocks) return bad();
  copy.blockDepth = static_cast<int>(v);
  for (int i = 0; i < copy.blockDepth; ++i) {
    if (!in.number(2, v) || !in.number(8, w) || !in.number(8, x)) return bad();
    copy.blocks[i] =
        BlockEntry{static_cast<uint8_t>(v), static_cast<int32_t>(w), static_cast<int32_t>(x)};
  }
  if (!in.number(2, v) || v > kMaxCallDepth) return bad();
  int callDepth = static_cast<int>(v);
  struct FrameData {
    uint8_t block, loop;
    int32_t index;
    uint16_t script;
  };
  // The frames are kept here and written through t.frame(i) only after the script has been
  // entered.
  std::array<FrameData, kCallFrames> frames{};
  for (int i = 0; i < callDepth; ++i) {
    if (!in.number(2, v) || !in.number(2, w) || !in.number(8, x) || !in.number(8, y)) return bad();
    if (y >= m.scripts.names.size()) return bad();
    frames[i] = FrameData{static_cast<uint8_t>(v), static_cast<uint8_t>(w), static_cast<int32_t>(x),
                          static_cast<uint16_t>(y)};
  }
  if (!in.number(2, v) || v > kMaxLoops) return bad();
  copy.loopDepth = static_cast<int>(v);
  for (int i = 0; i < copy.loopDepth; ++i) {
    if (!in.number(2, v) || !in.number(8, w) || !in.number(8, x) || !in.number(8, y) ||
        !in.number(8, z))
      return bad();
    copy.loops[i] =
        LoopEntry{static_cast<uint8_t>(v), static_cast<int32_t>(w), static_cast<int32_t>(x),
                  static_cast<int32_t>(y), static_cast<int32_t>(z)};
  }
  uint32_t marker = 0, index = 0, length = 0;
  if (!in.number(8, marker) || !in.number(8, index) || !in.number(8, length)) return bad();
  std::string_view name = in.rest(length < kMaxNameBytes ? length : kMaxNameBytes);
  int32_t script = -1;
  for (size_t n = 0; n < m.scripts.names.size(); ++n)
    if (sjis::equalsIgnoreCase(m.scripts.names[n], name)) {
      script = static_cast<int32_t>(n);
      break;
    }
  if (script < 0) return m.reportError(msg::kUnknownScript, {std::string(name)});
  // From here on the task changes: enterScript sets its script and view, and then the stacks are
  // copied in. If the load fails, the call returns -1 and the stacks and index stay as they were.
  if (!m.enterScript(t, script)) return -1;
  t.blockDepth = copy.blockDepth;
  t.blocks = copy.blocks;
  t.callDepth = callDepth;
  for (int i = 0; i < callDepth; ++i) {
    CallFrame& f = t.frame(i);
    f.blockDepth = frames[i].block;
    f.loopDepth = frames[i].loop;
    f.returnIndex = frames[i].index;
    f.returnScript = frames[i].script;
  }
  t.loopDepth = copy.loopDepth;
  t.loops = copy.loops;
  t.markerA = static_cast<int32_t>(marker);
  t.index = static_cast<int32_t>(index);
  return 0;
}

}  // namespace vx::script
