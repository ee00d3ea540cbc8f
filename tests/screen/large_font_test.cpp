/*
 * Checks the table of large glyphs and the routine that writes text with them into video memory.
 * The first tests read glyphs straight from largeGlyph; the later ones let writeLargeText draw on
 * a scripted machine and then read the cells back by row and column, both counted from 1. They
 * also compare the returned column, which shows how far the text moved. Each test has a machine of
 * its own, so nothing drawn in one is seen by the next.
 */
#include "screen/large_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted_pc.h"
#include "screen/screen_service.h"
#include "support/case_name.h"

using platform::Colors;
using platform::scripted::ScriptedPc;

namespace orb {
namespace {

struct GivenGlyph {
  char ch;
  std::vector<std::vector<int>> rows;  // rows 1 to 4
  int width;
};

TEST(LargeFontTest, TheGivenGlyphsAreDrawnAsTabled) {
  const std::vector<GivenGlyph> given = {
      {'O', {{201, 205, 187}, {186, 32, 186}, {186, 32, 186}, {200, 205, 188}}, 3},
      {'T', {{205, 203, 205}, {32, 186}, {32, 186}, {32, 202}}, 3},
      {'I', {{203}, {186}, {186}, {202}}, 1},
      {'E', {{201, 205, 205}, {204, 205}, {186}, {200, 205, 205}}, 3},
      {'M', {{201, 187, 201, 187}, {186, 200, 188, 186}, {186, 32, 32, 186}, {202, 32, 32, 202}}, 4},
  };
  for (const GivenGlyph& g : given) {
    const LargeGlyph* glyph = largeGlyph(static_cast<std::uint8_t>(g.ch));
    ASSERT_NE(glyph, nullptr) << g.ch;
    EXPECT_EQ(glyph->width, g.width) << g.ch;
    for (std::size_t r = 0; r < LARGE_GLYPH_ROWS; ++r) {
      // Rows listed short, or left out, stand for blanks: the second row of T, {32, 186}, is
      // filled up with 32 to LARGE_GLYPH_COLUMNS. The comparison therefore also covers the cells
      // to the right of the glyph's width.
      std::vector<int> expected = r < g.rows.size() ? g.rows[r] : std::vector<int>{};
      expected.resize(LARGE_GLYPH_COLUMNS, 32);
      const std::vector<int> actual(glyph->rows[r].begin(), glyph->rows[r].end());
      EXPECT_EQ(actual, expected) << g.ch << " row " << r + 1;
    }
  }
}

TEST(LargeFontTest, EveryCharacterFromBlankToZAndFromAToZHasAGlyph) {
  for (int ch = 0; ch < 256; ++ch) {
    // The gap between 'Z' and 'a', such as '[' at 91, must give null, and so must '{' at 123 and
    // up. The loop counts in an int because an 8-bit counter would wrap from 255 to 0 and never
    // end.
    const bool expected = (ch >= ' ' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    EXPECT_EQ(largeGlyph(static_cast<std::uint8_t>(ch)) != nullptr, expected) << ch;
  }
}

TEST(LargeFontTest, BlankAndAmpersandDrawNothingAndKeepTheirWidths) {
  const LargeGlyph* blank = largeGlyph(' ');
  const LargeGlyph* ampersand = largeGlyph('&');
  ASSERT_TRUE(blank && ampersand);
  EXPECT_EQ(blank->width, 2);
  EXPECT_EQ(ampersand->width, 0);
  for (const LargeGlyph* glyph : {blank, ampersand})
    for (const auto& row : glyph->rows)
      for (std::uint8_t cell : row) EXPECT_EQ(cell, ' ');
}

class LargeTextTest : public ::testing::Test {
 protected:
  std::string rowFrom(int row, int column, int length) { return machine.text(row, column, length); }
  ScriptedPc machine;
  const Colors title = Colors::fromAttribute(31);
};

TEST_F(LargeTextTest, TheTitleStartsItsTAtColumnFourteen) {
  // A gap of one column separates the characters, so each leading blank of width 2 moves on by 3:
  // 5, 8, 11, then 14 for the T. No gap follows the last character, so the result is the column
  // right behind it.
  const int end = writeLargeText(machine.pc(), 0, 10, 5, title, "   THE ORBISEL");
  EXPECT_EQ(end, 54);
  EXPECT_EQ(rowFrom(10, 1, 55), "             ═╦═ ╦ ╦ ╔══    ╔═╗ ╔═╗ ╦═╗ ╦ ╔══ ╔══ ╦    ");
  EXPECT_EQ(rowFrom(11, 1, 55), "              ║  ╠═╣ ╠═     ║ ║ ╠╦╝ ╠═╣ ║ ╚═╗ ╠═  ║    ");
  EXPECT_EQ(rowFrom(12, 1, 55), "              ║  ║ ║ ║      ║ ║ ║╚╗ ║ ║ ║   ║ ║   ║    ");
  EXPECT_EQ(rowFrom(13, 1, 55), "              ╩  ╩ ╩ ╚══    ╚═╝ ╩ ╩ ╩═╝ ╩ ══╝ ╚══ ╚══  ");
  EXPECT_EQ(rowFrom(14, 1, 80), std::string(80, ' '));
  EXPECT_EQ(machine.video.at(10, 14).colors, title);
}

TEST_F(LargeTextTest, ANarrowGlyphBlanksItsFiveColumns) {
  machine.video.fill(0, platform::Cell{'x', Colors{}});
  writeLargeText(machine.pc(), 0, 10, 5, title, "I");
  EXPECT_EQ(rowFrom(10, 4, 7), "x╦    x");
  EXPECT_EQ(rowFrom(13, 4, 7), "x╩    x");
  EXPECT_EQ(rowFrom(14, 4, 7), "x     x");
}

TEST_F(LargeTextTest, WritesOnTheGivenPageOnly) {
  writeLargeText(machine.pc(), 1, 1, 1, title, "O");
  EXPECT_EQ(machine.video.at(1, 1, 1).ch, 201);
  EXPECT_EQ(machine.video.at(0, 1, 1).ch, ' ');
}

struct LayoutCase {
  const char* what;
  int row, column;
  const char* text;
  int expectedEnd;
  std::vector<std::pair<int, int>> cornersOfO;  // where each drawn "O" starts
};

// Without this overload GoogleTest prints the raw bytes of the struct, pointers included.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class LargeTextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Take "OOO" from column 70: the first O ends at 73, the gap gives 74, the second leads to 78.
// That is past 77, so the row grows by 5 and the third O starts at column 1 and ends at 4. A glyph
// that is not drawn adds only its gap: "OO" at row 22 goes from 5 to 6.
TEST_P(LargeTextLayoutTest, GlyphsLandWhereTheColumnsLead) {
  const LayoutCase& c = GetParam();
  ScriptedPc machine;
  EXPECT_EQ(writeLargeText(machine.pc(), 0, c.row, c.column, Colors::of(15, 1), c.text),
            c.expectedEnd)
      << c.what;
  int corners = 0;
  // Code 201 occurs once in an O, as its upper left corner, so counting it over the whole page
  // counts the glyphs. An extra O in a wrong place fails here even when the listed corners are
  // right.
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col)
      if (machine.video.at(r, col).ch == 201) ++corners;
  EXPECT_EQ(corners, static_cast<int>(c.cornersOfO.size())) << c.what;
  for (const auto& [r, col] : c.cornersOfO)
    EXPECT_EQ(machine.video.at(r, col).ch, 201) << c.what << " at " << r << "," << col;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargeTextLayoutTest,
    ::testing::Values(
        LayoutCase{"past column 77 the text goes on five rows lower", 1, 70, "OOO", 4,
                   {{1, 70}, {1, 74}, {6, 1}}},
        LayoutCase{"a glyph at column 77 is still drawn", 1, 77, "OO", 4, {{1, 77}, {6, 1}}},
        LayoutCase{"a character without glyph moves one column", 1, 1, "O[O", 9,
                   {{1, 1}, {1, 6}}},
        LayoutCase{"no glyph below row 21, but the column advances", 22, 5, "OO", 6, {}},
        LayoutCase{"no glyph beyond column 77; the wrap still comes", 1, 78, "OO", 4, {{6, 1}}},
        LayoutCase{"a wrap below row 21 draws nothing more", 20, 70, "OOO", 1,
                   {{20, 70}, {20, 74}}}),
    [](const auto& c) { return testsupport::plainName(c.param.what); });

}  // namespace
}  // namespace orb
