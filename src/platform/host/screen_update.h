// The bytes that take a terminal from what it shows to a new screen of
// cells: only the cells that differ, with the cursor moves and colour
// settings that cost the fewest bytes. It keeps what the terminal shows, where
// its cursor is and how it draws, so that each update builds on the last.
// Pure: it writes into a string and can be tested without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/host/cell_style.h"
#include "platform/host/terminal_description.h"
#include "platform/video.h"

namespace platform::host {

// A cell as the terminal shows it. A blank shows only its background, so
// its foreground, bold and blink are left open.
struct Look {
  static constexpr std::uint8_t BOLD = 1, BLINK = 2, REVERSE = 4, ANY_FORE = 8;
  std::uint8_t ch = ' ';  // the code page 437 character
  std::uint8_t fore = 0, back = 0;
  std::uint8_t attributes = ANY_FORE;
  bool blank() const { return (attributes & ANY_FORE) != 0; }
  // What an erase leaves.
  bool space() const { return blank() && ch == ' '; }
  friend bool operator==(const Look&, const Look&) = default;
};

// The look of a cell of video memory on a terminal of that many colours.
Look lookOf(const Cell& cell, int terminalColors);

// The same, with the looks of the colours worked out once each.
class LookTable {
 public:
  explicit LookTable(int terminalColors) : colors_(terminalColors) {
    Look unknown;
    unknown.attributes = UNKNOWN;
    styles_.fill(unknown);
  }
  Look operator()(const Cell& cell);

 private:
  static constexpr std::uint8_t UNKNOWN = 0xFF, HIDDEN = 0x80;
  int colors_;
  std::array<Look, 512> styles_;  // by foreground, background and blink
};

class ScreenUpdate {
 public:
  static constexpr int ROWS = VideoMemory::ROWS;
  static constexpr int COLUMNS = VideoMemory::COLUMNS;
  using Screen = std::array<Look, static_cast<std::size_t>(ROWS * COLUMNS)>;

  // Invariant: the description outlives the update. utf8 draws code page
  // 437 as Unicode, else as the line-drawing set and ASCII; autoMargins
  // tells whether the terminal wraps at its right edge while drawn.
  ScreenUpdate(const TerminalDescription& description, bool utf8, bool autoMargins);

  // What the terminal shows and its state are not known (a new claim, a
  // resize, someone else wrote to it): the next draw clears it first.
  void forget();
  // Appends what makes the terminal show target.
  void draw(const Screen& target, std::string& out);
  // Appends the moves that put the cursor on the cell (rows and columns
  // from 1).
  void moveCursor(int row, int column, std::string& out);
  // Appends what puts the terminal's attributes back to normal.
  void attributesOff(std::string& out);

 private:
  struct Glyph {
    char bytes[4] = {' ', 0, 0, 0};
    std::uint8_t size = 1;
    bool lineDrawing = false;
  };
  struct Pen {
    int fore = -1, back = -1;  // -1: the terminal's own
    std::uint8_t attributes = 0;
    bool lineDrawing = false;
    bool known = false;
  };
  struct Cursor {
    int row = 0, column = 0;
    bool known = false;
    bool pending = false;  // in the last column, the next character wraps
  };

  static std::size_t at(int row, int column) {
    return static_cast<std::size_t>((row - 1) * COLUMNS + column - 1);
  }
  bool fits(const Look& look, const Pen& pen) const;
  std::string penFor(const Look& look, Pen& pen) const;
  struct Move;
  Move planMove(int row, int column) const;
  void appendMove(const Move& move, int row, int column, std::string& out) const;
  int overwriteSize(int row, int column) const;
  void put(int row, int column, const Look& look, std::string& out);
  void clearFor(const Screen& target, std::string& out);
  int blankTail(const Screen& target, int row) const;
  // Draws the changed cells of target from (row, column) to the end of
  // the row or up to the first cell that needs other colours.
  int drawSegment(const Screen& target, int row, int column, std::string& out);
  std::size_t segmentCost(const Screen& target, int row, int column) const;

  const TerminalDescription& description_;
  bool autoMargins_;
  std::array<Glyph, 256> glyphs_{};
  Screen shown_{};
  bool shownKnown_ = false;
  Pen pen_{};
  Cursor cursor_{};
};

}  // namespace platform::host
