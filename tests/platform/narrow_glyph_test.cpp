#include "platform/host/narrow_glyph.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform::host {
namespace {

TEST(NarrowGlyph, FramesAndMarksOfTheProgramsLookAlike) {
  const struct {
    const char* name;
    std::uint8_t byte;
    // The line-drawing letter comes first and 0 there means none, so only the ASCII character can
    // be used, as in {0, 'v'} for byte 251.
    NarrowGlyph expected;
  } cases[] = {
      {"upper left corner", 218, {'l', '+'}},   {"upper right corner", 191, {'k', '+'}},
      {"lower left corner", 192, {'m', '+'}},   {"lower right corner", 217, {'j', '+'}},
      {"vertical line", 179, {'x', '|'}},       {"horizontal line", 196, {'q', '-'}},
      {"double corner", 201, {'l', '+'}},       {"double line", 205, {'q', '='}},
      {"crossing", 197, {'n', '+'}},            {"pointer right", 16, {'+', '>'}},
      {"pointer left", 17, {',', '<'}},         {"mouse pointer", 30, {'-', '^'}},
      {"submenu mark", 240, {0, '='}},          {"step mark", 251, {0, 'v'}},
      {"full block", 219, {'0', '#'}},          {"e acute", 130, {0, 'e'}},
      {"letter", 'A', {0, 'A'}},                {"blank of byte 0", 0, {0, ' '}},
      {"house", 127, {0, '^'}},                 {"no-break space", 255, {0, ' '}},
  };
  for (const auto& c : cases) EXPECT_EQ(narrowGlyph(c.byte), c.expected) << c.name;
}

TEST(NarrowGlyph, EveryByteHasPrintableAsciiAndOnlyLettersOfTheLineSet) {
  constexpr std::string_view LINE_SET = "`afghjklmnopqrstuvwxyz{|}~+,-.0";
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    const NarrowGlyph glyph = narrowGlyph(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(glyph.ascii >= 32 && glyph.ascii <= 126) << byte;
    if (glyph.lineDrawing != 0) {
      EXPECT_NE(LINE_SET.find(glyph.lineDrawing), std::string_view::npos) << byte;
    }
  }
}

}  // namespace
}  // namespace platform::host
