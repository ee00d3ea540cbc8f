// How a cell of video memory looks on a terminal: its colours in the
// terminal's numbering and the mouse driver's software text cursor. Pure, so
// the renderer's choices can be tested without a terminal.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace platform::host {

// A PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8-15 their bright forms) as the terminal's colour number,
// whose order puts red before blue.
int terminalColor(int pcColor);

struct TerminalStyle {
  int fore = 7;  // terminal colour numbers
  int back = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // shown as a blank
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// With 16 colours or more every PC colour has its own, a background above 7
// included; with 8 a bright foreground is bold and backgrounds fold to 0-7.
// Without colours a cell looks as on a monochrome monitor: bright is bold, a
// light grey background is reversed, other backgrounds are black, and a
// character in the colour of its background is hidden.
TerminalStyle styleOf(Colors colors, int terminalColors);

// The cell as the word the mouse driver works on: character | attribute << 8.
std::uint16_t cellWord(const Cell& cell);
Cell cellOfWord(std::uint16_t word);

// What the software text cursor shows over a cell:
// (cell AND screenMask) XOR cursorMask.
Cell pointerCell(const Cell& under, std::uint16_t screenMask, std::uint16_t cursorMask);

}  // namespace platform::host
