// A code page 437 character on a terminal that cannot show Unicode: a
// character of the terminal's line-drawing set where one looks alike, and
// always a plain ASCII stand-in for terminals without that set.
#pragma once

#include <cstdint>

namespace platform::host {

struct NarrowGlyph {
  // The VT100 line-drawing letter (as curses' ACS names them: 'q' a
  // horizontal line, 'l' an upper left corner, ...), or 0 for none.
  char lineDrawing = 0;
  // Printable ASCII, 32-126.
  char ascii = ' ';
  friend bool operator==(const NarrowGlyph&, const NarrowGlyph&) = default;
};

NarrowGlyph narrowGlyph(std::uint8_t byte);

}  // namespace platform::host
