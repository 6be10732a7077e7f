// The message buffer commands (TEXT, TEXT_END, TEXT_APPEND) and the commands that
// read text resources into string arrays (TEXT_READ, CSV_READ, CSV_COUNT).
#include <array>
#include <cstdio>

#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"
#include "script/commands/CommandSupport.h"
#include "script/commands/Commands.h"

namespace vx::script::commands {

namespace {

// Implements the message-buffer commands and the commands that read text files into string arrays.
// Text appended to m.messageBuffer carries a class string with one character per character: '1'
// for a single-byte and '2' for a double-byte Shift JIS character, plus 'E' at TEXT_END.
// TEXT_READ, CSV_READ and CSV_COUNT load their file through loadText. They append a final CRLF so
// the last line or field is terminated, then split the text by lines or through splitCsv.
constexpr auto kCsvRead = command("CSV_READ"), kCsvCount = command("CSV_COUNT"),
               kTextRead = command("TEXT_READ"), kTextAppend = command("TEXT_APPEND");
// TEXT_READ, CSV_READ and CSV_COUNT name their file first.
constexpr int kFile = kTextRead.param("file");
static_assert(kFile == kCsvRead.param("file") && kFile == kCsvCount.param("file"));

// For example, 'A' followed by one two-byte character gives "12".
std::string classesOf(std::string_view text) {
  std::string classes;
  for (size_t i = 0; i < text.size(); i += sjis::charLength(text, i))
    classes += sjis::charLength(text, i) == 2 ? '2' : '1';
  return classes;
}

// Loads the text resource the file argument names (lower-cased, "/" as "\").
bool loadText(ScriptMachine& m, std::string& text) {
  std::string name(m.args.text(kFile));
  sjis::lowerAscii(name);
  sjis::toBackslashes(name);
  std::vector<uint8_t> bytes;
  if (!m.loadFile(name, bytes, true)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// Splits text into comma-separated fields: quotes (double or single) protect commas,
// a line break ends a field, leading blanks of a field are skipped and each field
// keeps its quotes. An empty line gives one empty field.
template <typename Emit>
void splitCsv(std::string_view text, Emit emit) {
  // A field is emitted only at a comma or a line break, which is why the callers append CRLF. When
  // emit returns false, splitting stops.
  std::string field;
  bool atStart = true;
  char quote = 0;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    size_t n = sjis::charLength(text, i);
    // Double-byte characters are copied whole, so a trail byte equal to a quote or comma is never
    // taken for one.
    if (n == 2) {
      field.append(text.substr(i, 2));
      atStart = false;
      i += 2;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (!emit(field)) return;
      field.clear();
      atStart = true;
      quote = 0;
      // CRLF counts as a single break, so "a\r\n" yields one field, not two.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (atStart && (c == ' ' || c == '\t')) {
      ++i;
      continue;
    }
    atStart = false;
    if (quote) {
      // Both the opening and the closing quote stay in the field, because control falls through to
      // the append below.
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      if (!emit(field)) return;
      field.clear();
      atStart = true;
      ++i;
      continue;
    }
    field += c;
    ++i;
  }
}

}  // namespace

// Appends the first argument's raw expression bytes, minus any trailing NUL bytes, to the message
// buffer.
int8_t text(Engine& e) {
  ScriptMachine& m = e.script;
  auto a = m.currentArguments();
  if (a.empty()) return 0;
  auto bytes = m.expressionOf(a[0]);
  std::string_view t(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!t.empty() && t.back() == 0) t.remove_suffix(1);
  // The total text must stay below 8191 bytes; for example, 8000 bytes held plus 191 new ones is
  // refused.
  if (m.messageBuffer.textLength() + t.size() >= 8191) return fail(m, msg::kMessageBufferFull);
  m.messageBuffer.append(t, classesOf(t));
  return 0;
}

// Packs the first argument record's param, unused, evalKind and op into the four bytes of markerA,
// lowest byte first, and its length into markerB. TASK_INFO marker_a and marker_b read these back.
// Returns 1 after marking the buffer pending.
int8_t textEnd(Engine& e) {
  ScriptMachine& m = e.script;
  ScriptTask& t = *m.run.currentTask;
  auto a = m.currentArguments();
  if (!a.empty()) {
    const ArgumentRecord& r = a[0];
    t.markerA = static_cast<int32_t>(r.param | r.unused << 8 | r.evalKind << 16 |
                                     static_cast<uint32_t>(r.op) << 24);
    t.markerB = static_cast<int32_t>(r.length);
  }
  m.messageBuffer.pending = true;
  m.messageBuffer.appendClasses("E");
  t.textReset = true;
  return 1;
}

// Converts the value to text; reals use %f, so 1.5 becomes "1.500000". Text over 1024 bytes, or a
// total that would pass 8189 bytes, is refused.
int8_t textAppend(Engine& e) {
  ScriptMachine& m = e.script;
  constexpr int kValue = kTextAppend.param("value");
  if (m.args.bind(kTextAppend.slot) != 0) return -1;
  if (!m.args.has(kValue)) return 0;
  auto value = m.evaluator.evalAny(m.args.evaluationKind(kValue), m.args.raw(kValue));
  if (evaluationStopped(m)) return -1;
  std::string t;
  if (value.isText) {
    t.assign(value.text);
  } else {
    char number[400];
    if (value.isReal)
      std::snprintf(number, sizeof number, "%f", value.real);
    else
      std::snprintf(number, sizeof number, "%lld", static_cast<long long>(value.integer));
    t = number;
  }
  if (t.size() > 1024) return fail(m, msg::kAppendTooLong);
  if (m.messageBuffer.textLength() + t.size() > 8189) return fail(m, msg::kMessageBufferFull);
  std::string classes;
  for (size_t i = 0; i < t.size(); i += sjis::charLength(t, i)) {
    if (sjis::charLength(t, i) == 2) {
      classes += '2';
      continue;
    }
    auto c = static_cast<uint8_t>(t[i]);
    // Single-byte bytes below 32 or above 126 become spaces, while double-byte characters are
    // kept.
    if (c < 32 || c > 126) t[i] = ' ';
    classes += '1';
  }
  m.messageBuffer.append(t, classes);
  return 0;
}

int8_t textRead(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kTextRead.slot) != 0) return -1;
  std::string t;
  if (!loadText(m, t)) return -1;
  t += "\r\n";
  VariableReference dest = m.args.destination(kTextRead.param("result"));
  Variable* v = m.variables.find(dest.variable);
  if (!v || v->kind != kKindString) return fail(m, msg::kKindMismatch);
  // Elements are written only up to the first dimension, further bounded by count.
  int64_t end = v->dimensionCount > 0 ? v->dimensions[0] : 0;
  if (end > v->count) end = v->count;
  int64_t at = dest.element;
  size_t start = 0;
  for (size_t i = 0; i < t.size() && at < end;) {
    char c = t[i];
    if (c != '\r' && c != '\n') {
      i += sjis::charLength(t, i);
      continue;
    }
    std::string line = t.substr(start, i - start);
    // A line keeps at most one buffer's worth of bytes.
    if (line.size() > kMaxTextBytes - 1) line.resize(kMaxTextBytes - 1);
    line += '\r';
    v->strings[at++] = std::move(line);
    i += (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Up to two elements after the last line are emptied, still within the bound.
  for (int k = 0; k < 2 && at < end; ++k) v->strings[at++].clear();
  // Only a value of exactly 1 clears the message buffer.
  if (m.args.value(kTextRead.param("clear_message")) == 1) {
    m.messageBuffer.pending = true;
    m.messageBuffer.clearIfPending();
  }
  return 0;
}

// Stores the fields in consecutive elements starting at the destination element, and stops at the
// first storeString that returns nonzero.
int8_t csvRead(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kCsvRead.slot) != 0) return -1;
  std::string t;
  if (!loadText(m, t)) return -1;
  t += "\r\n";
  VariableReference dest = m.args.destination(kCsvRead.param("result"));
  int64_t at = dest.element;
  splitCsv(t, [&](const std::string& field) {
    if (m.storeString(dest.variable, at++, field) != 0) return false;
    return true;
  });
  return m.engineAborted() ? -1 : 0;
}

// Counts fields, with each blank line counting as one: "a,b" gives 2, and an empty file gives 1
// because of the appended CRLF.
int8_t csvCount(Engine& e) {
  ScriptMachine& m = e.script;
  if (m.args.bind(kCsvCount.slot) != 0) return -1;
  // Without a count argument, the file is not loaded at all.
  if (!m.args.has(kCsvCount.param("count"))) return 0;
  std::string t;
  if (!loadText(m, t)) return -1;
  t += "\r\n";
  int64_t count = 0;
  splitCsv(t, [&](const std::string&) {
    ++count;
    return true;
  });
  m.storeNumber(m.args.destination(kCsvCount.param("result")), count);
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::script::commands
