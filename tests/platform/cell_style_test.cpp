/*
 * Checks how a character cell of the PC display is turned into what a terminal can show, and how
 * cells pack into 16-bit words. Colours are tried with 256, 16, 8 and no terminal colours, where
 * fewer colours push brightness into bold and backgrounds into reverse. The pointer tests work on
 * the packed word, with one mask that keeps bits and one that flips them.
 */
#include "platform/host/cell_style.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {

// Blue is bit 0 and red bit 2 on the PC, the other way round on the terminal, while green and
// bright keep their bits. So 1 becomes 4, and 3 (blue and green) becomes 6.
TEST(CellStyle, PcColoursInTheTerminalsOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminalColor(pc), expected[pc]) << pc;
}

struct StyleCase {
  const char* name;
  Colors colors;
  int terminalColors;
  TerminalStyle expected;
};

TEST(CellStyle, StyleForEachKindOfTerminal) {
  // The expected values are foreground, background, bold, blinking, reversed and, where given,
  // hidden. Yellow 14 is 8 + 6, and 6 turns into 3: with 16 colours that is 11, with eight it is 3
  // and bold.
  const StyleCase cases[] = {
      {"bright white on blue", Colors::of(15, 1), 256, {15, 4, false, false, false}},
      {"bright background stays bright", Colors::of(15, 8), 256, {15, 8, false, false, false}},
      {"yellow on red", Colors::of(14, 4), 16, {11, 1, false, false, false}},
      {"blinking", Colors::of(16 + 4, 7), 256, {1, 7, false, true, false}},
      {"eight colours: bright is bold", Colors::of(14, 1), 8, {3, 4, true, false, false}},
      {"eight colours: background folds", Colors::of(15, 8), 8, {7, 0, true, false, false}},
      {"no colours: light background reversed", Colors::of(0, 7), 0, {7, 0, false, false, true}},
      {"no colours: bright on black", Colors::of(15, 0), 0, {7, 0, true, false, false}},
      {"no colours: blue background shows black", Colors::of(11, 1), 0, {7, 0, true, false, false}},
      {"no colours: bright white background reversed", Colors::of(1, 15), 0, {7, 0, false, false, true}},
      {"no colours: dark grey background shows black", Colors::of(15, 8), 0, {7, 0, true, false, false}},
      {"no colours: black on black hidden", Colors::of(0, 0), 0, {7, 0, false, false, false, true}},
      {"no colours: grey on grey a reversed blank", Colors::of(7, 7), 0, {7, 0, false, false, true, true}},
      {"no colours: blinking stays", Colors::of(16 + 15, 1), 0, {7, 0, true, true, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(styleOf(c.colors, c.terminalColors), c.expected) << c.name;
}

TEST(CellStyle, CellWordHoldsCharacterAndAttribute) {
  const Cell cell{'A', Colors::of(16 + 7, 1)};
  // The high byte is the attribute: blink 0x80, background 1 as 0x10 and foreground 7 make 0x97.
  // The low byte 0x41 is the letter A.
  EXPECT_EQ(cellWord(cell), 0x9741);
  EXPECT_EQ(cellOfWord(0x9741), cell);
}

TEST(CellStyle, PointerOfTheShellIsATriangleBrightWhiteOnBlack) {
  for (const Cell under : {Cell{'x', Colors::of(14, 1)}, Cell{' ', Colors::of(16 + 2, 7)}}) {
    // A first mask of zero wipes the cell underneath, blinking included, so both cells end as
    // 0x0F1E: attribute 0x0F and character 30.
    EXPECT_EQ(pointerCell(under, 0x0000, 0x0F1E), (Cell{30, Colors::of(15, 0)}));
  }
}

TEST(CellStyle, DefaultPointerInvertsTheColoursAndKeepsTheCharacter) {
  const Cell under{'A', Colors::of(16 + 7, 1)};
  // 0x9741 and 0x77FF give 0x1741, which drops the blink bit. Flipping with 0x7700 gives 0x6041:
  // black on 6, still an A.
  EXPECT_EQ(pointerCell(under, 0x77FF, 0x7700), (Cell{'A', Colors::of(0, 6)}));
}

}  // namespace
}  // namespace platform::host
