// Text output of the shell's screens in the colour pairs of the active
// scheme: "in the border colours write ... at (row, column)".
#pragma once

#include <string>
#include <string_view>

#include "core/menu_model.h"
#include "platform/pc.h"

namespace orb {

class ScreenWriter {
 public:
  ScreenWriter(platform::Console& console, const ColorScheme& colors)
      : console_(console), colors_(colors) {}

  platform::Colors border() const { return platform::Colors::of(colors_.borderFore, colors_.borderBack); }
  platform::Colors other() const { return platform::Colors::of(colors_.otherFore, colors_.otherBack); }
  platform::Colors high() const { return platform::Colors::of(colors_.highFore, colors_.highBack); }
  platform::Colors norm() const { return platform::Colors::of(colors_.normFore, colors_.normBack); }
  // back on back: the screen background
  platform::Colors back() const { return platform::Colors::of(colors_.borderBack, colors_.borderBack); }

  // Writes at (row, column) and leaves the console cursor behind the text.
  void write(int row, int column, std::string_view cp437, platform::Colors colors);
  // Writes at the cursor.
  void write(std::string_view cp437, platform::Colors colors);
  // 76 blanks from column 3 in back on back, keeping the frame.
  void blankRow(int row);
  void blankRows(int first, int last);
  // Clears the whole screen in back on back.
  void clear();
  // The box of rows top..bottom, columns left..right in the border colours.
  void box(int top, int left, int bottom, int right);
  // The frame of the main screens: corners on rows 1 and 25, sides in
  // columns 2 and 79, 76 horizontal lines from column 3 on the given rows.
  void frame(std::initializer_list<int> lineRows);

  platform::Console& console() { return console_; }
  const ColorScheme& colors() const { return colors_; }

 private:
  platform::Console& console_;  // Invariant: borrowed.
  const ColorScheme& colors_;   // Invariant: borrowed; follows colour changes at once.
};

// A number as the screen writes it: a blank (the sign), the digits, a blank.
std::string numberText(long long n);
// Right-aligned in width characters ("##").
std::string formatNumber(long long n, int width);

}  // namespace orb
