// ARRAY_STRING: kind conversion, substring and deletion, character-width and case
// conversions, and the one-dimensional array operations (resize, insert, delete),
// plus the variable reset.
#include <array>
#include <cstdio>

#include "base/CharacterWidth.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "script/TextNumber.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

// Runs the ARRAY_STRING command on a source and a destination variable reference. When "dest" is
// absent the destination is the source itself, so every change happens in place. After binding it
// takes exactly one path: kind conversion when "convert" is given, otherwise substring or delete
// when either is given, otherwise a fixed-order pass over the text conversions and the array
// operations. All text work steps through Shift_JIS characters with sjis::charLength, so a
// double-byte character is never split. Handlers return 0 to go on and -1 after a message, an
// abort or a box.
constexpr auto kArrayString = command("ARRAY_STRING");
// Parameter numbers are resolved at compile time from the ARRAY_STRING parameter list. The reset
// loop reads twelve parameters starting at int_group1, so these twelve must stay consecutive.
constexpr int kSource = kArrayString.param("source"), kDest = kArrayString.param("dest"),
              kDelete = kArrayString.param("delete"), kSubstring = kArrayString.param("substring"),
              kUpper = kArrayString.param("upper"), kUpperMb = kArrayString.param("upper_mb"),
              kLower = kArrayString.param("lower"), kLowerMb = kArrayString.param("lower_mb"),
              kToWide = kArrayString.param("to_wide"), kToNarrow = kArrayString.param("to_narrow"),
              kResize = kArrayString.param("resize"), kInsert = kArrayString.param("insert"),
              kRemove = kArrayString.param("remove"), kReset = kArrayString.param("reset"),
              kIntGroup1 = kArrayString.param("int_group1");

// Case conversion of ASCII letters, and with `wide` also of the full-width letters.
std::string changeCase(std::string_view s, bool upper, bool wide) {
  std::string out(s);
  // The index advances by whole characters, so it always sits on a lead byte. The trail byte of a
  // double-byte character is therefore never tested as an ASCII letter.
  for (size_t i = 0; i < out.size(); i += sjis::charLength(out, i)) {
    auto c = static_cast<uint8_t>(out[i]);
    if (sjis::charLength(out, i) == 1) {
      // The shift is 32 in both directions: 'a' (0x61) becomes 'A' (0x41), and the next line
      // reverses it.
      if (upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    } else if (wide && c == 0x82) {
      // Only characters with lead byte 0x82 are touched, and only their trail byte changes. Upper
      // maps the trail bytes 0x81–0x9A down by 0x21 to 0x60–0x79, and lower maps them back; for
      // example 0x82 0x81 becomes 0x82 0x60.
      auto t = static_cast<uint8_t>(out[i + 1]);
      if (upper && t >= 0x81 && t <= 0x9A) out[i + 1] = static_cast<char>(t - 0x21);
      if (!upper && t >= 0x60 && t <= 0x79) out[i + 1] = static_cast<char>(t + 0x21);
    }
  }
  return out;
}

// Skips `skip` characters then takes `take`: returns false with which step ran out.
bool cutCharacters(std::string_view s, int64_t skip, int64_t take, size_t& begin, size_t& end,
                   bool& inSkip) {
  // skip and take count characters, not bytes, and a negative count runs no steps. Example: "abc"
  // with skip 1 and take 5 sets begin to 1, then runs out on the third take step, so it returns
  // false with inSkip false.
  size_t i = 0;
  for (int64_t k = 0; k < skip; ++k) {
    if (i >= s.size()) {
      inSkip = true;
      return false;
    }
    i += sjis::charLength(s, i);
  }
  begin = i;
  for (int64_t k = 0; k < take; ++k) {
    if (i >= s.size()) {
      inSkip = false;
      return false;
    }
    i += sjis::charLength(s, i);
  }
  // Clamps end to the text size in case the last step moved past the end of the string.
  end = i < s.size() ? i : s.size();
  return true;
}

// Converts between text and numeric kinds in either direction; two texts or two numbers fail with
// kSameKinds. An unknown variable on either side returns 0 with nothing stored.
int8_t kindConversion(ScriptMachine& m, const VariableReference& src,
                      const VariableReference& dst) {
  const Variable* sv = m.variables.find(src.variable);
  const Variable* dv = m.variables.find(dst.variable);
  if (!sv || !dv) return 0;
  bool srcText = sv->kind == kKindString, dstText = dv->kind == kKindString;
  if (srcText == dstText) return fail(m, msg::kSameKinds);
  if (!srcText) {
    // Integers print with %lld; reals print with %f, which gives six decimals (1.5 becomes
    // "1.500000").
    char text[64];
    if (sv->kind == kKindInteger)
      std::snprintf(text, sizeof text, "%lld",
                    static_cast<long long>(m.readInteger(src.variable, src.element)));
    else
      std::snprintf(text, sizeof text, "%f", m.readReal(src.variable, src.element));
    // "%f" of a huge double is longer than 64 bytes; snprintf cut it, which is fine
    // for a value no script can print meaningfully anyway.
    m.storeText(dst, text);
    return m.engineAborted() ? -1 : 0;
  }
  std::string s = m.readString(src.variable, src.element);
  int64_t i = 0;
  double d = 0.0;
  // The parse decides the stored kind: Integer and Real store that kind. BadHex returns 0 with
  // nothing stored and no message, while BadDecimal stops the run.
  switch (parseTextNumber(s, i, d)) {
    case TextNumberKind::BadDecimal:
      return fail(m, msg::kBadNumberText);
    case TextNumberKind::BadHex:
      return 0;
    case TextNumberKind::Real:
      m.storeRealNumber(dst, d);
      break;
    case TextNumberKind::Integer:
      m.storeNumber(dst, i);
      break;
  }
  return m.engineAborted() ? -1 : 0;
}

// The three array texts are plain boxes; the task continues next pass.
int8_t arrayBox(ScriptMachine& m, const char* utf8) {
  // Always yields -1 after showing the box.
  m.showPlainBox(utf8);
  return -1;
}

bool oneDimensional(const Variable& v) {
  return v.dimensionCount == 1;
}

}  // namespace

int8_t arrayString(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kArrayString.slot) != 0) return -1;
  VariableReference src = m.args.destination(kSource);
  // Because dst defaults to src, one-argument calls modify the source variable.
  VariableReference dst = m.args.has(kDest) ? m.args.destination(kDest) : src;
  if (m.engineAborted()) return -1;
  // "convert" takes precedence over every other parameter of the command.
  if (m.args.has(kArrayString.param("convert"))) return kindConversion(m, src, dst);

  // Both references must name existing text variables; otherwise kNotText is reported and the
  // caller returns -1.
  auto requireText = [&]() {
    const Variable* sv = m.variables.find(src.variable);
    const Variable* dv = m.variables.find(dst.variable);
    if (sv && dv && sv->kind == kKindString && dv->kind == kKindString) return true;
    m.reportError(msg::kNotText);
    return false;
  };

  if (m.args.has(kSubstring) || m.args.has(kDelete)) {
    if (!requireText()) return -1;
    bool substring = m.args.has(kSubstring);
    std::string s = m.readString(src.variable, src.element);
    size_t begin = 0, end = 0;
    bool inSkip = false;
    // "start" is 1-based, so start 1 skips nothing. The default length of 0 yields an empty
    // substring or leaves the text unchanged on delete. Example: "abcdef" with start 2 and length
    // 3 gives begin 1 and end 4, so substring stores "bcd" and delete stores "aef".
    if (!cutCharacters(s, m.args.value(kArrayString.param("start"), 1) - 1,
                       m.args.value(kArrayString.param("length"), 0), begin, end, inSkip))
      return fail(m, substring ? (inSkip ? msg::kSubstringSkipPastEnd : msg::kSubstringTakePastEnd)
                               : (inSkip ? msg::kDeleteSkipPastEnd : msg::kDeleteTakePastEnd));
    std::string result =
        substring ? s.substr(begin, end - begin) : s.substr(0, begin) + s.substr(end);
    m.storeText(dst, result);
    return m.engineAborted() ? -1 : 0;
  }

  // The text conversions first, then the array operations, each once when given.
  static constexpr int kOrder[] = {kToWide,  kToNarrow, kUpper,  kUpperMb, kLower,
                                   kLowerMb, kResize,   kInsert, kRemove,  kReset};
  // Each text conversion rereads the source. With a separate dest, later conversions overwrite
  // earlier ones; when dest is the source they compound, for example to_wide followed by upper_mb.
  for (int p : kOrder) {
    if (!m.args.has(p)) continue;
    if (p == kToWide || p == kToNarrow || p == kUpper || p == kUpperMb || p == kLower ||
        p == kLowerMb) {
      if (!requireText()) return -1;
      std::string s = m.readString(src.variable, src.element);
      std::string r = p == kToWide     ? sjis::toFullWidth(s)
                      : p == kToNarrow ? sjis::toHalfWidth(s)
                                       : changeCase(s, p == kUpper || p == kUpperMb,
                                                    p == kUpperMb || p == kLowerMb);
      // A nonzero store result that has not aborted the engine is ignored, and the loop goes on.
      if (m.storeText(dst, r) != 0 && m.engineAborted()) return -1;
      continue;
    }
    Variable* v = m.variables.find(dst.variable);
    if (p == kReset) {
      // int_group1 ... string_group4: twelve switches in a row.
      std::array<std::array<bool, 4>, 3> select{};
      // Switch k lands at row k / 4, column k % 4, so k = 5 fills select[1][1].
      for (int k = 0; k < 12; ++k) select[k / 4][k % 4] = m.args.has(kIntGroup1 + k);
      m.resetVariables(select);
      continue;
    }
    // A missing variable, or one numbered below kFirstUserVariable, silently skips resize, insert
    // and remove.
    if (!v || dst.variable < kFirstUserVariable) continue;
    if (p == kResize) {
      if (!oneDimensional(*v))
        return arrayBox(m,
                        "配列サイズを変更しようとしましたが、この変数は１次元配列ではありません。");
      int64_t count = v->count;
      uint8_t op = m.args.assignOperator(kResize);
      int64_t value = m.args.value(kResize);
      // Operator 4 with a zero operand is skipped before applyIntegerOperator sees it, and
      // operators above 4 are passed as 0.
      if (op == 4 && value == 0) continue;
      applyIntegerOperator(count, value, op > 4 ? 0 : op);
      if (count <= 0) return arrayBox(m, "変更後の配列サイズが不正です。");
      if (count == v->count) continue;
      if (VariableTable::resize(*v, count) != AllocationResult::Ok)
        return fail(m, msg::kTooManyElements, {kMaxElements});
      continue;
    }
    if (!oneDimensional(*v))
      return arrayBox(
          m, p == kInsert
                 ? "配列挿入処理をしようとしましたが、この変数は１次元配列ではありません。"
                 : "配列削除処理をしようとしましたが、この変数は１次元配列ではありません。");
    int64_t k = m.args.value(p);
    if (k < 0) k = 0;
    int64_t last = v->count - 1;
    if (p == kInsert) {
      // Moves run from the top down so no element is overwritten before it is moved, and the last
      // element falls off. Example: count 5, k 1 moves 3→4, 2→3, 1→2 and then clears 1. When k is
      // past the end, only the last element is cleared.
      for (int64_t i = last; i > k; --i) VariableTable::moveElement(*v, i - 1, i);
      VariableTable::clearElement(*v, k < last ? k : last);
    } else {
      // Elements above k shift down by one and the last slot is cleared. When k is at or past the
      // last index, there are no moves and only the last slot is cleared.
      for (int64_t i = k + 1; i <= last; ++i) VariableTable::moveElement(*v, i, i - 1);
      VariableTable::clearElement(*v, last);
    }
  }
  return 0;
}

}  // namespace vx::script::commands
