/*
 * Checks the table between the PC's 256 character codes and Unicode in both directions, and the
 * UTF-8 text built from it.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::cp437 {
namespace {

TEST(Cp437, EveryByteComesBackFromItsCharacter) {
  // Byte 0 shows as a blank, so the blank's way back is byte 32.
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(fromUnicode(toUnicode(byte)), std::optional<std::uint8_t>(byte)) << "byte " << b;
  }
  EXPECT_EQ(toUnicode(0), U' ');
}

TEST(Cp437, NoTwoBytesAboveZeroShareACharacter) {
  std::set<char32_t> seen;
  // insert reports false for a character already in the set, so a failure names the second of two
  // bytes that share one.
  for (int b = 1; b < 256; ++b) EXPECT_TRUE(seen.insert(toUnicode(static_cast<std::uint8_t>(b))).second) << b;
}

TEST(Cp437, FramePointerAndMarkCharacters) {
  struct Glyph {
    std::uint8_t byte;
    char32_t unicode;
  };
  // Spot checks against fixed code points, since a table with two entries swapped would still pass
  // the round trip and the uniqueness test.
  const Glyph glyphs[] = {
      {218, U'\u250C'}, {191, U'\u2510'}, {192, U'\u2514'}, {217, U'\u2518'},
      {179, U'\u2502'}, {196, U'\u2500'}, {16, U'\u25BA'},  {17, U'\u25C4'},
      {30, U'\u25B2'},  {240, U'\u2261'}, {251, U'\u221A'}, {'A', U'A'},
  };
  for (const auto& g : glyphs) EXPECT_EQ(toUnicode(g.byte), g.unicode) << int(g.byte);
}

TEST(Cp437, TextsBecomeUtf8) {
  EXPECT_EQ(toUtf8("\xDA\xC4\xBF"), "\u250C\u2500\u2510");
  EXPECT_EQ(toUtf8("a\x1E"), "a\u25B2");
  EXPECT_EQ(fromUnicode(U'\u20AC'), std::nullopt);  // the euro came after the PC
}

}  // namespace
}  // namespace platform::cp437
