/*
 * Writes coloured text, blank rows, boxes and the outer frame to the console, and turns numbers
 * into text. The drawing methods share the console's cursor and colours, which each write changes
 * and leaves changed.
 */
#include "screen/screen_writer.h"

namespace orb {

void ScreenWriter::write(int row, int column, std::string_view cp437, platform::Colors colors) {
  console_.locate(row, column);
  write(cp437, colors);
}

void ScreenWriter::write(std::string_view cp437, platform::Colors colors) {
  console_.setColors(colors);
  console_.print(cp437);
}

// Covers columns 3 to 78, so the frame's sides in columns 2 and 79 survive.
void ScreenWriter::blankRow(int row) { write(row, 3, std::string(76, ' '), back()); }

void ScreenWriter::blankRows(int first, int last) {
  for (int r = first; r <= last; ++r) blankRow(r);
}

void ScreenWriter::clear() {
  console_.setColors(back());
  console_.cls();
}

void ScreenWriter::box(int top, int left, int bottom, int right) {
  // The right side must lie beyond the left, or the count wraps to a huge value. Left 10 and right
  // 20 give 9.
  const auto inner = static_cast<std::size_t>(right - left - 1);
  write(top, left, "\xDA" + std::string(inner, '\xC4') + "\xBF", border());
  for (int r = top + 1; r < bottom; ++r)
    write(r, left, "\xB3" + std::string(inner, ' ') + "\xB3", border());
  write(bottom, left, "\xC0" + std::string(inner, '\xC4') + "\xD9", border());
}

void ScreenWriter::frame(std::initializer_list<int> lineRows) {
  write(1, 2, "\xDA", border());
  write(1, 79, "\xBF", border());
  write(25, 2, "\xC0", border());
  write(25, 79, "\xD9", border());
  for (int r = 2; r <= 24; ++r) {
    write(r, 2, "\xB3", border());
    write(r, 79, "\xB3", border());
  }
  for (int r : lineRows) write(r, 3, std::string(76, '\xC4'), border());
}

std::string numberText(long long n) {
  // The sign place is kept for positive numbers: 5 gives " 5 " and -5 gives "-5 ".
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string formatNumber(long long n, int width) {
  std::string digits = std::to_string(n);
  // A number wider than the field is returned whole, not cut.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return digits;
}

}  // namespace orb
