/*
 * Checks the small base helpers against fixed expectations: little-endian reads with sticky
 * failure, a writer round trip through the reader, Shift JIS edits that step over trail bytes,
 * conversion to and from UTF-8, hash and CRC check values, the Mersenne Twister's reference
 * outputs, ASCII-only suffix folding, and saturating 64-bit arithmetic. Each test drives its
 * helper directly with hand-made inputs, and the tests share no fixture or state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/AsciiCase.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Hash.h"
#include "base/Mt19937.h"
#include "base/SaturatingArithmetic.h"
#include "base/ShiftJis.h"

namespace vx {
namespace {

TEST(ByteReader, ReadsLittleEndianAndFailsStickyPastTheEnd) {
  // The nine bytes read as one u32, one u8 and "ab" with its NUL, leaving 'c' with no terminator.
  const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05, 'a', 'b', 0, 'c'};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(r.u32(), 0x04030201u);
  EXPECT_EQ(r.u8(), 0x05);
  EXPECT_EQ(r.cString(), "ab");
  EXPECT_TRUE(r.ok());
  // A cString that finds no NUL fails and returns empty; from then on the reader stays failed and
  // each read gives zero.
  EXPECT_EQ(r.cString(), "");  // no NUL before the end
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u8(), 0);  // stays failed
  // After the failed reads the position rests at the buffer's length, 9 here.
  EXPECT_EQ(r.position(), sizeof data);
}

TEST(ByteReader, HugeCountsNeverWrapAround) {
  const uint8_t data[8] = {};
  ByteReader r(data, sizeof data);
  r.skip(4);
  // At position 4, a count of SIZE_MAX - 2 would wrap if added to the position; the read must fail
  // and return nothing instead.
  EXPECT_TRUE(r.bytes(SIZE_MAX - 2).empty());
  EXPECT_FALSE(r.ok());
  ByteReader s(data, sizeof data);
  // seek takes any offset up to the length inclusive: 8 is the end and succeeds, 9 is refused.
  EXPECT_FALSE(s.seek(9));
  ByteReader t(data, sizeof data);
  EXPECT_TRUE(t.seek(8));
  EXPECT_TRUE(t.atEnd());
}

TEST(ByteWriter, RoundTripsThroughTheReader) {
  ByteWriter w;
  w.u16(0xBEEF);
  w.u32(0);
  w.i64(-5);
  w.f64(2.5);
  w.cString("x");
  // Patches the u32 written at offset 2, right after the two-byte u16, so the reader sees
  // 0xCAFEBABE where 0 was written.
  w.patchU32(2, 0xCAFEBABE);
  ByteReader r(w.data());
  EXPECT_EQ(r.u16(), 0xBEEF);
  EXPECT_EQ(r.u32(), 0xCAFEBABEu);
  EXPECT_EQ(r.i64(), -5);
  EXPECT_EQ(r.f64(), 2.5);
  EXPECT_EQ(r.cString(), "x");
  EXPECT_TRUE(r.atEnd() && r.ok());
}

// "表" is 0x95 0x5C in CP932: its second byte is a backslash.
const std::string kTableChar = "\x95\x5C";

// The path's double-byte character ends in a backslash byte; each edit below must leave that byte
// alone while changing the real separators and letters.
TEST(ShiftJis, AsciiEditsStepOverDoubleByteCharacters) {
  std::string path = "Data/" + kTableChar + "/IMG.PNG";
  sjis::toBackslashes(path);
  EXPECT_EQ(path, "Data\\" + kTableChar + "\\IMG.PNG");
  sjis::lowerAscii(path);
  EXPECT_EQ(path, "data\\" + kTableChar + "\\img.png");
  sjis::toSlashes(path);
  EXPECT_EQ(path, "data/" + kTableChar + "/img.png");  // the trail byte 0x5C stays

  // "ア" in CP932 is 0x83 0x41: the trail byte 'A' must not be lowered.
  std::string katakana =
      "\x83\x41"
      "A";
  // lowerAscii must take 0x83 0x41 as one character and lower only the lone 'A' after it.
  sjis::lowerAscii(katakana);
  EXPECT_EQ(katakana,
            "\x83\x41"
            "a");
  EXPECT_TRUE(
      sjis::equalsIgnoreCase("\x83\x41"
                             "X",
                             "\x83\x41"
                             "x"));
  // Trail bytes compare exactly: 0x41 and 0x61 differ here although as ASCII letters they would
  // match.
  EXPECT_FALSE(sjis::equalsIgnoreCase("\x83\x41", "\x83\x61"));
}

TEST(ShiftJis, ConvertsToAndFromUtf8) {
  auto utf8 = sjis::toUtf8(kTableChar + "a");
  ASSERT_TRUE(utf8);
  EXPECT_EQ(*utf8,
            "\xE8\xA1\xA8"
            "a");  // U+8868
  EXPECT_EQ(sjis::fromUtf8(*utf8), kTableChar + "a");
  // fromUtf8 fails on a character with no CP932 form, while toUtf8Lossy below turns a trailing
  // 0x81 with nothing after it into U+FFFD instead of failing.
  EXPECT_FALSE(sjis::fromUtf8("\xF0\x9F\x98\x80"));  // an emoji has no CP932 form
  EXPECT_EQ(sjis::toUtf8Lossy("a\x81"), "a\xEF\xBF\xBD");
}

TEST(Hash, MurmurHash2MatchesTheSMHasherVerificationValue) {
  // SMHasher's check: hash keys {}, {0}, {0,1}, ... {0..254} with seed 256 - length,
  // then hash the 256 concatenated results with seed 0.
  uint8_t key[256];
  std::vector<uint8_t> hashes(256 * 4);
  for (int i = 0; i < 256; ++i) {
    key[i] = static_cast<uint8_t>(i);
    // Key i holds bytes 0 to i - 1 and is hashed with seed 256 - i; each 32-bit result goes in
    // native byte order into its own four-byte slot.
    uint32_t h = murmurHash2(key, i, 256 - i);
    std::memcpy(&hashes[i * 4], &h, 4);
  }
  uint32_t final = murmurHash2(hashes.data(), hashes.size(), 0);
  uint8_t b[4];
  std::memcpy(b, &final, 4);
  // The final hash's stored bytes are read as a little-endian number before the comparison.
  uint32_t verification = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
  EXPECT_EQ(verification, 0x27864C1Eu);
  EXPECT_EQ(murmurHash2("", 0), 0u);
  // nodeNameHash keeps the top bit clear, being murmurHash2 masked to 31 bits, as the next line
  // checks for "W0".
  EXPECT_EQ(nodeNameHash("W0") & 0x80000000u, 0u);
  EXPECT_EQ(nodeNameHash("W0"), murmurHash2("W0") & 0x7FFFFFFFu);
}

TEST(Hash, Crc32AsZlibComputesIt) {
  EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32("", 0), 0u);
  // A previous CRC passed as the third argument is continued, so "12345" then "6789" gives the
  // same value as all nine bytes at once.
  uint32_t partial = crc32("12345", 5);
  EXPECT_EQ(crc32("6789", 4, partial), 0xCBF43926u);
}

TEST(Mt19937, MatchesTheReferenceOutput) {
  // mt19937ar.c's main(): init_by_array({0x123, 0x234, 0x345, 0x456}).
  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  Mt19937 mt;
  // seedArray takes the whole key array at once; the five outputs that follow are compared in
  // order.
  mt.seedArray(key);
  const uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t e : expected) EXPECT_EQ(mt.next(), e);

  // The C++ standard's check value: the 10000th output for the default seed 5489.
  Mt19937 standard;
  uint32_t v = 0;
  // Only the 10000th output is compared, so a default-constructed Mt19937 that started from any
  // other state would fail here.
  for (int i = 0; i < 10000; ++i) v = standard.next();
  EXPECT_EQ(v, 4123659995u);
}

TEST(AsciiCase, SuffixesCompareAsciiLettersWithoutCase) {
  struct Case {
    std::string_view text, suffix;
    bool ends;
  };
  // An empty suffix always matches and a text shorter than its suffix never does; bytes from 0x80
  // up compare exactly, so 0xC1 and 0xE1 differ though they differ only by 0x20.
  static constexpr Case kCases[] = {
      {"bgm.OGG", ".ogg", true},      {"bgm.ogg", ".OgG", true}, {"a.wav", "a.wav", true},
      {"wav", ".wav", false},         {"a.wavx", ".wav", false}, {"", "", true},
      {"\x83\x41.png", ".png", true},  // a double-byte name
      {"x\xC1", "x\xE1", false},       // bytes above ASCII are not folded
  };
  for (const Case& c : kCases) EXPECT_EQ(endsWithIgnoreCase(c.text, c.suffix), c.ends) << c.text;
}

TEST(SaturatingArithmetic, StopsAtTheEndsOfTheRange) {
  constexpr int64_t kMin = kInt64Min, kMax = kInt64Max;
  struct Case {
    int64_t a, b;
    int64_t sum, difference, product;
  };
  // Each row gives the expected results for a and b; e.g. kMin + (-1) clamps at kMin, and kMin *
  // -1 would be kMax + 1, so it clamps at kMax.
  static constexpr Case kCases[] = {
      {kMin, 100, kMin + 100, kMin, kMin},
      {kMax, 100, kMax, kMax - 100, kMax},
      {kMin, -1, kMin, kMin + 1, kMax},
      {kMax, -1, kMax - 1, kMax, -kMax},
      {-1, kMin, kMin, kMax, kMax},
      {-1, kMax, kMax - 1, kMin, -kMax},
      {kMin, kMin, kMin, 0, kMax},
      {kMax, kMax, kMax, 0, kMax},
      {kMin, kMax, -1, kMin, kMin},
      {-1, -1, -2, 0, 1},
      {3, -7, -4, 10, -21},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
    EXPECT_EQ(saturatingSubtract(c.a, c.b), c.difference);
    EXPECT_EQ(saturatingMultiply(c.a, c.b), c.product);
    // Multiplication is checked in both operand orders, so the clamp must not depend on which side
    // is the extreme value.
    EXPECT_EQ(saturatingMultiply(c.b, c.a), c.product);
  }
  // Negating kMin has no int64 result and clamps to kMax, while kMax and -1 negate exactly.
  EXPECT_EQ(saturatingNegate(kMin), kMax);
  EXPECT_EQ(saturatingNegate(kMax), -kMax);
  EXPECT_EQ(saturatingNegate(-1), 1);
}

}  // namespace
}  // namespace vx
