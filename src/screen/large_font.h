// The large-letter font: five rows of five code page 437 characters per
// glyph, and the number of columns the glyph really uses.
#pragma once

#include <array>
#include <cstdint>

namespace orb {

constexpr int LARGE_GLYPH_ROWS = 5;
constexpr int LARGE_GLYPH_COLUMNS = 5;

struct LargeGlyph {
  // Code page 437; blanks fill every row to five characters.
  std::array<std::array<std::uint8_t, LARGE_GLYPH_COLUMNS>, LARGE_GLYPH_ROWS> rows{};
  int width = 0;  // 0 to 5
};

// The glyph of blank to "Z" and of "a" to "z"; nullptr for any other
// character.
const LargeGlyph* largeGlyph(std::uint8_t ch);

}  // namespace orb
