// REG_READ: a value of the game's settings store, the registry of this platform.
#include <algorithm>
#include <charconv>

#include "base/ShiftJis.h"
#include "script/commands/CommandSupport.h"
#include "system/SettingsStoreFile.h"
#include "system/commands/CommandPaths.h"
#include "system/commands/SystemCommands.h"

namespace vx::system_commands {

namespace {

constexpr auto kRegRead = script::command("REG_READ");
constexpr size_t kValueTextBytes = 1024;

// The value as the text a script receives (CP932, at most 1,024 bytes, whole
// characters); nullopt when it has none (a text CP932 cannot hold).
std::optional<std::string> valueText(const system::StoredValue& v) {
  std::string utf8;
  switch (v.type) {
    case system::ValueType::Dword:
    case system::ValueType::Qword:
      return std::to_string(v.number);
    case system::ValueType::Binary:
      // Raw bytes up to the first NUL, as a text buffer would hold them.
      return v.bytes.substr(0, std::min(v.bytes.find('\0'), kValueTextBytes));
    case system::ValueType::MultiText:
      utf8 = v.bytes.substr(0, v.bytes.find('\0'));  // the first of the texts
      break;
    default:
      utf8 = v.bytes;
  }
  auto text = sjis::fromUtf8(utf8);
  if (!text) return std::nullopt;
  size_t kept = 0;
  while (kept < text->size() && kept + sjis::charLength(*text, kept) <= kValueTextBytes)
    kept += sjis::charLength(*text, kept);
  text->resize(kept);
  return text;
}

double valueNumber(const system::StoredValue& v) {
  if (v.type == system::ValueType::Dword || v.type == system::ValueType::Qword)
    return static_cast<double>(v.number);
  double number = 0.0;
  const std::string& text = v.bytes;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

}  // namespace

int8_t regRead(Engine& e) {
  script::ScriptMachine& m = e.script;
  if (m.args.bind(kRegRead.slot) != 0) return -1;
  auto keyUtf8 = sjis::toUtf8(m.args.text(kRegRead.param("key")));
  auto key = keyUtf8 ? system::canonicalKeyPath(*keyUtf8) : std::nullopt;
  if (!key) return 0;  // an unknown root does nothing
  const script::VariableReference dest = m.args.destination(kRegRead.param("result"));
  const script::Variable* variable = m.variables.find(dest.variable);
  auto nameUtf8 = sjis::toUtf8(m.args.text(kRegRead.param("value_name")));

  const std::filesystem::path file = settingsFile(e);
  std::optional<system::StoredValue> found;
  if (!file.empty() && nameUtf8) {
    // A damaged or unreadable store reads as a failed read; it is never rewritten.
    auto store = system::loadSettingsStore(file);
    if (store)
      if (const system::StoredValue* v = store->find(*key, *nameUtf8)) found = *v;
  }
  if (!found || !variable) {
    m.storeEmpty(dest);
    return m.engineAborted() ? -1 : 0;
  }
  if (variable->kind == script::kKindString) {
    auto text = valueText(*found);
    if (text)
      m.storeText(dest, *text);
    else
      m.storeEmpty(dest);
  } else if (variable->kind == script::kKindReal) {
    m.storeRealNumber(dest, valueNumber(*found));
  } else if (found->type == system::ValueType::Dword || found->type == system::ValueType::Qword) {
    m.storeNumber(dest, static_cast<int64_t>(found->number));
  } else {
    // A text read into a number: its leading number, held within 64 bits.
    double number = std::clamp(valueNumber(*found), -9.2e18, 9.2e18);
    m.storeNumber(dest, static_cast<int64_t>(number));
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::system_commands
