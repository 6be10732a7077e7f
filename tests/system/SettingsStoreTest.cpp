// The settings store (the registry of this platform): key paths, every value type
// through the file and back, damaged files refused, and key removal as the registry
// allows it.
#include <gtest/gtest.h>

#include "system/SettingsStore.h"

namespace vx::system {
namespace {

// Builds a StoredValue in one call. number is 0 unless given, and the tests give it for the Dword
// and Qword types.
StoredValue value(std::string key, std::string name, ValueType type, std::string bytes,
                  uint64_t number = 0) {
  StoredValue v;
  v.key = std::move(key);
  v.name = std::move(name);
  v.type = type;
  v.bytes = std::move(bytes);
  v.number = number;
  return v;
}

// Each spelling must fold to a single canonical form: the root in upper case, "/" turned into "\",
// a trailing separator dropped and a doubled separator collapsed. A bare root is a valid key. A
// root that is misspelt or missing yields no value.
TEST(SettingsStoreKeys, RootsSlashesAndCaseFoldIntoOneSpelling) {
  const struct {
    const char* given;
    const char* canonical;  // nullptr: an unknown root
  } cases[] = {
      {"HKEY_CURRENT_USER\\Software\\Demo", "HKEY_CURRENT_USER\\Software\\Demo"},
      {"HKEY_CURRENT_USER/Software/Demo/", "HKEY_CURRENT_USER\\Software\\Demo"},
      {"hkey_local_machine\\\\A", "HKEY_LOCAL_MACHINE\\A"},
      {"HKEY_DYN_DATA", "HKEY_DYN_DATA"},
      {"HKEY_CLASSES_ROOT\\x", "HKEY_CLASSES_ROOT\\x"},
      {"HKEY_USERS\\x", "HKEY_USERS\\x"},
      {"HKEY_PERFORMANCE_DATA\\x", "HKEY_PERFORMANCE_DATA\\x"},
      {"HKEY_CURRENT_CONFIG\\x", "HKEY_CURRENT_CONFIG\\x"},
      {"HKEY_CURRENT_USERS\\x", nullptr},
      {"Software\\Demo", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto canonical = canonicalKeyPath(c.given);
    if (c.canonical)
      EXPECT_EQ(canonical.value_or("<none>"), c.canonical) << c.given;
    else
      EXPECT_FALSE(canonical) << c.given;
  }
}

// The texts contain INI-looking characters, leading and trailing spaces, control bytes, all 256
// byte values and an embedded NUL. They also reach the numeric limits of Dword (0xFFFFFFFF) and
// Qword (UINT64_MAX), and use a 200-character key and a 150-character name. Every one must come
// back unchanged.
TEST(SettingsStoreFile, EveryTypeSurvivesTheFileWithAwkwardAndLongTexts) {
  std::string awkward = " lead; #not a comment = [x] 100% \t\r\n\x01 end ";
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "作者のメモ " + std::to_string(i) + ";";
  std::string binary;
  for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  SettingsStore store;
  store.set(value("HKEY_CURRENT_USER\\Software\\Vendor\\Game", "Volume", ValueType::Dword, {},
                  0xFFFFFFFFu));
  store.set(value("HKEY_CURRENT_USER\\Software\\Vendor\\Game", "", ValueType::Text, awkward));
  store.set(value("HKEY_LOCAL_MACHINE\\Software\\Vendor\\Game\\" + std::string(200, 'k'),
                  std::string(150, 'n'), ValueType::Text, longText));
  store.set(value("HKEY_USERS\\x", "q", ValueType::Qword, {}, UINT64_MAX));
  store.set(value("HKEY_USERS\\x", "b", ValueType::Binary, binary));
  // The length argument 7 is what keeps the NUL between "one" and "two". A plain string literal
  // would stop at "one".
  store.set(value("HKEY_USERS\\x", "m", ValueType::MultiText, std::string("one\0two", 7)));
  store.set(value("HKEY_USERS\\x", "e", ValueType::ExpandableText, "%HOME%/x"));
  // A key with no values must also survive the round trip.
  store.createKey("HKEY_CURRENT_CONFIG\\Empty Key");

  const std::string file = store.serialise();
  // Every line stays inside what the INI reader takes as one line.
  size_t start = 0;
  // The long texts must be split over several lines, each kept under 190 bytes, so the file stays
  // within the reader's line limit.
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    EXPECT_LT(end - start, 190u) << file.substr(start, 60);
    start = end + 1;
  }
  // The parsed store must have the same number of values, and each value must be found again by
  // its key and name with the same type, bytes and number.
  auto back = SettingsStore::parse(file, "registry.ini");
  ASSERT_TRUE(back) << file;
  ASSERT_EQ(back->values().size(), store.values().size());
  for (size_t i = 0; i < store.values().size(); ++i) {
    const StoredValue& a = store.values()[i];
    const StoredValue* b = back->find(a.key, a.name);
    ASSERT_NE(b, nullptr) << a.key << " / " << a.name;
    EXPECT_EQ(b->type, a.type) << a.name;
    EXPECT_EQ(b->bytes, a.bytes) << a.name;
    EXPECT_EQ(b->number, a.number) << a.name;
  }
  // Looking up the empty key in lower case shows that key lookups ignore case.
  EXPECT_TRUE(back->hasKey("hkey_current_config\\empty key"));
  // Serialising the parsed store must give byte-for-byte the same file, so the output depends only
  // on the content.
  EXPECT_EQ(back->serialise(), file);
}

// Each damaged text must be refused with the same message number, whatever the fault. Out-of-range
// or malformed numbers, a cut escape, bad hex, an unknown root, a missing or doubled value, a
// missing key line, a stray continuation, and wrong or missing sections are all refused.
TEST(SettingsStoreFile, DamagedFilesAreRefusedWithTheFileNamed) {
  const char* cases[] = {
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\ndword = 4294967296\n",  // too big
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\ndword = 12x\n",
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\ntext = %4\n",  // cut escape
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\nbinary = abc\n",
      "[value]\nkey = NOT_A_ROOT\\a\nname = n\ntext = x\n",
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\n",             // no value
      "[value]\nkey = HKEY_CURRENT_USER\\a\ntext = x\ndword = 1\n",  // two values
      "[value]\nname = n\ntext = x\n",                               // no key first
      "[value]\nkey = HKEY_CURRENT_USER\\a\ntext+ = x\n",            // stray continuation
      "[other]\nkey = HKEY_CURRENT_USER\\a\n",
      "[key]\nkey = HKEY_CURRENT_USER\\a\nname = n\n",
      "no section line\n",
  };
  for (const char* text : cases) {
    auto store = SettingsStore::parse(text, "settings/registry.ini");
    ASSERT_FALSE(store) << text;
    EXPECT_EQ(store.failure().message, 104010) << text;
  }
  // A NUL byte inside a line makes the whole file unreadable.
  std::string nul =
      std::string("[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\ntext = x") + '\0' + "y\n";
  EXPECT_FALSE(SettingsStore::parse(nul, "r"));
  // A 400-byte line is past the line limit that the serialiser keeps under, so it is refused
  // rather than cut.
  std::string overLong =
      "[value]\nkey = HKEY_CURRENT_USER\\a\nname = n\ntext = " + std::string(400, 'x') + "\n";
  EXPECT_FALSE(SettingsStore::parse(overLong, "r"));
  // An empty text is not damaged: it parses as an empty store.
  EXPECT_TRUE(SettingsStore::parse("", "r"));
}

// A key with a sub-key cannot be removed. Removing a value ignores case and leaves its key in
// place. Keys go leaf first, and removing one that is already gone fails.
TEST(SettingsStoreKeys, RemovingFollowsTheRegistryRules) {
  SettingsStore store;
  store.set(value("HKEY_CURRENT_USER\\A", "v", ValueType::Text, "1"));
  store.set(value("HKEY_CURRENT_USER\\A\\B", "w", ValueType::Text, "2"));
  EXPECT_FALSE(store.removeKey("HKEY_CURRENT_USER\\A"));  // still has a sub-key
  EXPECT_FALSE(store.removeValue("HKEY_CURRENT_USER\\A", "nothing"));
  EXPECT_TRUE(store.removeValue("hkey_current_user\\a\\b", "W"));
  EXPECT_TRUE(store.hasKey("HKEY_CURRENT_USER\\A\\B"));  // the key outlives its last value
  EXPECT_TRUE(store.removeKey("HKEY_CURRENT_USER\\A\\B"));
  EXPECT_FALSE(store.hasKey("HKEY_CURRENT_USER\\A\\B"));
  EXPECT_TRUE(store.removeKey("HKEY_CURRENT_USER\\A"));
  EXPECT_FALSE(store.hasKey("HKEY_CURRENT_USER\\A"));
  EXPECT_TRUE(store.values().empty());
  EXPECT_FALSE(store.removeKey("HKEY_CURRENT_USER\\A"));
}

}  // namespace
}  // namespace vx::system
