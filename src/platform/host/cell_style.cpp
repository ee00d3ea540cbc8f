/*
 * Translates cells for the terminal and for the mouse cursor. styleOf chooses colours or
 * attributes by how many colours there are; pointerCell packs a cell with cellWord, masks it and
 * unpacks it with cellOfWord.
 */
#include "platform/host/cell_style.h"

namespace platform::host {

int terminalColor(int pcColor) {
  // Swaps bits 0 and 2 and keeps bit 3: 9, bright blue, becomes 4 + 8 = 12.
  static constexpr int BASE[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return BASE[pcColor & 7] + (pcColor & 8);
}

TerminalStyle styleOf(Colors colors, int terminalColors) {
  TerminalStyle style;
  style.blink = colors.blink;
  if (terminalColors >= 16) {
    style.fore = terminalColor(colors.fore);
    style.back = terminalColor(colors.back);
  } else if (terminalColors >= 8) {
    style.fore = terminalColor(colors.fore & 7);
    style.back = terminalColor(colors.back & 7);
    style.bold = colors.fore >= 8;
  } else {
    style.fore = 7;
    style.back = 0;
    style.bold = colors.fore >= 8;
    style.reverse = (colors.back & 7) == 7;
    // All four bits count: 7 on 7 is hidden, 8 on 0 is not.
    style.hidden = (colors.fore & 15) == (colors.back & 15);
  }
  return style;
}

std::uint16_t cellWord(const Cell& cell) {
  // Bit 7 is blink, so a background keeps three bits: 'A' in 14 on 1, blinking, gives 0x9E41.
  const int attribute = (cell.colors.fore & 15) | ((cell.colors.back & 7) << 4) |
                        (cell.colors.blink ? 128 : 0);
  return static_cast<std::uint16_t>(cell.ch | (attribute << 8));
}

Cell cellOfWord(std::uint16_t word) {
  return Cell{static_cast<std::uint8_t>(word & 0xFF), Colors::fromAttribute(word >> 8)};
}

Cell pointerCell(const Cell& under, std::uint16_t screenMask, std::uint16_t cursorMask) {
  return cellOfWord(static_cast<std::uint16_t>((cellWord(under) & screenMask) ^ cursorMask));
}

}  // namespace platform::host
