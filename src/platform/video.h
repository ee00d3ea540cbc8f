// Text-mode video memory: 80 x 25 cells per display page, each a code page
// 437 character and its colours, and a console with a cursor on top of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

// A cell's colours. Held apart rather than as one attribute byte, so that a
// background above 7 (shown bright) and blinking both survive.
struct Colors {
  std::uint8_t fore = 7;   // 0-15
  std::uint8_t back = 0;   // 0-15
  bool blink = false;

  // From the programs' colour numbers: foreground 0-31 (16 and up blinks),
  // background 0-15.
  static constexpr Colors of(int fore, int back) {
    return Colors{static_cast<std::uint8_t>(fore & 15), static_cast<std::uint8_t>(back & 15),
                  (fore & 16) != 0};
  }
  // From a DOS attribute byte: foreground bits 0-3, background 4-6, blink 7.
  static constexpr Colors fromAttribute(int attribute) {
    return Colors{static_cast<std::uint8_t>(attribute & 15),
                  static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & 128) != 0};
  }
  friend constexpr bool operator==(const Colors&, const Colors&) = default;
};

struct Cell {
  std::uint8_t ch = ' ';
  Colors colors{};
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

class VideoMemory {
 public:
  static constexpr int ROWS = 25;
  static constexpr int COLUMNS = 80;
  static constexpr int PAGES = 8;

  // Rows 1-25, columns 1-80, as the programs count them.
  Cell& at(int page, int row, int column);
  const Cell& at(int page, int row, int column) const;
  Cell& at(int row, int column) { return at(0, row, column); }
  const Cell& at(int row, int column) const { return at(0, row, column); }

  // Stores the characters one after another from (row, column); past the end
  // of a row they run on into the next, as video memory does; nothing is
  // written beyond the last cell of the page.
  void write(int page, int row, int column, std::string_view cp437, Colors colors);
  void fill(int page, Cell cell);

  // Counts every change, so a renderer can tell whether anything is new.
  std::uint64_t generation() const { return generation_; }

 private:
  using Page = std::array<Cell, ROWS * COLUMNS>;
  static int index(int row, int column) { return (row - 1) * COLUMNS + (column - 1); }
  // Page 0 is the screen. The others are made blank when first written:
  // most programs never write them, and a start need not clear them.
  Page& page(int number);
  Page screen_{};
  std::array<std::unique_ptr<Page>, PAGES - 1> others_{};
  std::uint64_t generation_ = 0;
};

// The cursor and current colour of text output on page 0: LOCATE, COLOR,
// PRINT and CLS. Printing past column 80 goes on in the next row; a new line
// on row 25 scrolls the page up.
class Console {
 public:
  explicit Console(VideoMemory& video) : video_(video) {}

  void color(int fore, int back) { colors_ = Colors::of(fore, back); }
  void setColors(Colors colors) { colors_ = colors; }
  Colors colors() const { return colors_; }

  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }

  void print(std::string_view cp437);
  void newline();
  // Fills the page with blanks in the current colours, cursor to (1, 1).
  void cls();
  void scrollUp();

  void showCursor(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  VideoMemory& video() { return video_; }
  const VideoMemory& video() const { return video_; }

 private:
  VideoMemory& video_;  // Invariant: borrowed, outlives the console.
  Colors colors_{};
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = true;
};

}  // namespace platform
