// The bytes of screen updates played into a small model of a terminal: after
// each update the model must show exactly the screen asked for, whatever
// came before, on terminals that move, erase and wrap in different ways.
#include "platform/host/screen_update.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace platform::host {
namespace {

constexpr int ROWS = ScreenUpdate::ROWS;
constexpr int COLUMNS = ScreenUpdate::COLUMNS;

// A terminal that understands the ANSI sequences the descriptions below
// use. It fails the test on anything else, and on a scroll.
class TerminalModel {
 public:
  // What one cell displays. A colour of -1 is the terminal's own default, which differs from every
  // numbered colour, so a cell whose background was never set cannot pass for black.
  struct Shown {
    char32_t ch = U' ';
    int fore = -1, back = -1;
    bool bold = false, blink = false, reverse = false;
  };

  // The three flags are the behaviours in which terminals differ: whether the last column wraps,
  // whether that wrap waits for the next character, and whether erasing uses the current
  // background.
  TerminalModel(bool autoMargins, bool wrapPending, bool backColorErase)
      : autoMargins_(autoMargins), wrapPending_(wrapPending), backColorErase_(backColorErase) {}

  // Consumes the bytes from left to right, each branch moving i past what it used. Cursor, pen and
  // cells persist between calls, so successive updates build on each other as on a real terminal.
  void play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = escape(bytes, i);
      } else if (c == '\r') {
        column_ = 1, pending_ = false, ++i;
      } else if (c == '\n') {
        // On the bottom row a line feed would shift every line up, and the model has no scrolling,
        // so this is a failure.
        ASSERT_LT(row_, ROWS) << "a line feed scrolled the screen";
        ++row_, pending_ = false, ++i;
      } else if (c == '\b') {
        if (column_ > 1) --column_;
        pending_ = false, ++i;
      } else if (c >= 0x20) {
        char32_t ch = c;
        std::size_t size = 1;
        if (c >= 0xC0) {
          // The lead byte gives the length, and the mask keeps its payload bits. For E2 94 8C the
          // size is 3, the mask 0x0F leaves 2, and the two following bytes make it 0x250C.
          size = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
          ch = c & (0x3F >> (size - 1));
          for (std::size_t k = 1; k < size; ++k) ch = (ch << 6) | (bytes[i + k] & 0x3F);
        }
        print(ch);
        i += size;
      } else {
        ADD_FAILURE() << "control byte " << int(c);
        ++i;
      }
    }
  }

  const Shown& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * COLUMNS + column - 1)];
  }

 private:
  Shown& cell(int row, int column) { return cells_[static_cast<std::size_t>((row - 1) * COLUMNS + column - 1)]; }

  // Writes at the cursor with the current pen. A wrap left waiting by the last column is carried
  // out here, before the character is stored, so the character lands in column 1 of the next row.
  void print(char32_t ch) {
    if (pending_) {
      ASSERT_LT(row_, ROWS) << "a wrap scrolled the screen";
      ++row_, column_ = 1, pending_ = false;
    }
    Shown& shown = cell(row_, column_);
    shown = pen_;
    shown.ch = ch;
    // After the last column there are three outcomes: without automatic margins the cursor stays
    // and the next character overwrites the cell, with a waiting wrap only pending_ is set, and
    // otherwise the cursor moves down at once.
    if (column_ < COLUMNS) {
      ++column_;
    } else if (autoMargins_) {
      if (wrapPending_) {
        pending_ = true;
      } else {
        ASSERT_LT(row_, ROWS) << "the last cell scrolled the screen";
        ++row_, column_ = 1;
      }
    }
  }

  // Returns the index just after the sequence. It reports errors with ADD_FAILURE because the
  // ASSERT macros need a function returning void.
  std::size_t escape(const std::string& bytes, std::size_t i) {
    if (i + 1 < bytes.size() && bytes[i + 1] == '(') return i + 3;  // character set
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' ||
                                    bytes[end] == '?'))
        ++end;
      if (end >= bytes.size()) {
        ADD_FAILURE() << "cut sequence";
        return end;
      }
      control(bytes.substr(i + 2, end - i - 2), bytes[end]);
      return end + 1;
    }
    ADD_FAILURE() << "escape " << bytes.substr(i, 4);
    return i + 2;
  }

  // Splits at semicolons, an empty field counting as 0. The result has at least one element even
  // for an empty string, so control can read n[0] unconditionally and "\x1b[m" resets the pen.
  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> out;
    std::size_t from = 0;
    for (;;) {
      const std::size_t semicolon = parameters.find(';', from);
      const std::string n = parameters.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
      out.push_back(n.empty() ? 0 : std::stoi(n));
      if (semicolon == std::string::npos) return out;
      from = semicolon + 1;
    }
  }

  void control(const std::string& parameters, char final) {
    if (!parameters.empty() && parameters[0] == '?') return;  // modes
    const std::vector<int> n = numbers(parameters);
    const int first = n[0];
    switch (final) {
      // Positions count from 1 and a missing or zero parameter means 1, so "\x1b[H" goes to the
      // top left corner.
      case 'H': row_ = std::max(first, 1), column_ = std::max(n.size() > 1 ? n[1] : 1, 1); break;
      case 'G': column_ = std::max(first, 1); break;
      case 'd': row_ = std::max(first, 1); break;
      case 'C': column_ = std::min(column_ + std::max(first, 1), COLUMNS); break;
      case 'D': column_ = std::max(column_ - std::max(first, 1), 1); break;
      case 'K':
        for (int c = column_; c <= COLUMNS; ++c) cell(row_, c) = erased();
        break;
      case 'J':
        // Clears every cell whatever the parameter and leaves the cursor alone, which is why the
        // clearScreen string below homes the cursor itself.
        for (auto& shown : cells_) shown = erased();
        break;
      case 'm':
        sgr(n);
        return;  // a wrap waiting stays waiting
      default: ADD_FAILURE() << "sequence ending in " << final;
    }
    // Every handled sequence except 'm' cancels a waiting wrap. An update that changes colours
    // after the last column must therefore still reckon with the wrap.
    pending_ = false;
    ASSERT_TRUE(row_ >= 1 && row_ <= ROWS && column_ >= 1 && column_ <= COLUMNS);
  }

  // An erased cell takes at most the background from the pen; its foreground and attributes are
  // the defaults, even while reverse is on.
  Shown erased() const {
    Shown blank;
    blank.back = backColorErase_ ? pen_.back : -1;
    return blank;
  }

  // Applies the parameters in order, so a 0 clears what came before it in the same sequence.
  // Bright colours map to 8 to 15: 93 gives 93 - 90 + 8 = 11.
  void sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int v = n[k];
      if (v == 0) pen_ = Shown{};
      else if (v == 1) pen_.bold = true;
      else if (v == 5) pen_.blink = true;
      else if (v == 7) pen_.reverse = true;
      else if (v >= 30 && v <= 37) pen_.fore = v - 30;
      else if (v >= 90 && v <= 97) pen_.fore = v - 90 + 8;
      else if (v >= 40 && v <= 47) pen_.back = v - 40;
      else if (v >= 100 && v <= 107) pen_.back = v - 100 + 8;
      else if (v == 39) pen_.fore = -1;
      else if (v == 49) pen_.back = -1;
      else ADD_FAILURE() << "attribute " << v;
    }
  }

  bool autoMargins_, wrapPending_, backColorErase_;
  std::array<Shown, static_cast<std::size_t>(ROWS * COLUMNS)> cells_{};
  Shown pen_{};
  int row_ = 1, column_ = 1;
  bool pending_ = false;
};

// An ANSI terminal of 16 colours; the flags and strings each case changes.
TerminalDescription ansiTerminal() {
  TerminalDescription d;
  // The %i adds one to both parameters, as terminfo counts rows and columns from 0 and the
  // terminal from 1: row 5, column 11 becomes "\x1b[6;12H".
  d.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  d.ansi.cursorAddress = true;
  d.clearScreen = "\x1b[H\x1b[2J";
  d.attributesOff = "\x1b[m";
  d.bold = "\x1b[1m";
  d.blink = "\x1b[5m";
  d.reverse = "\x1b[7m";
  // Colours below 8 are sent as 30 to 37 and the rest as 90 to 97: 4 gives "34" and 11 gives "93",
  // because 11 - 8 = 3.
  d.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
  d.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
  d.colors = 16;
  return d;
}

// Adds the relative and single-axis moves, the erase to the end of the line and the wrap flags, so
// that an update has several ways to reach a cell and to draw blanks.
TerminalDescription fullAnsiTerminal() {
  TerminalDescription d = ansiTerminal();
  d.columnAddress = "\x1b[%i%p1%dG";
  d.rowAddress = "\x1b[%i%p1%dd";
  d.right = "\x1b[%p1%dC";
  d.left = "\x1b[%p1%dD";
  d.ansi = {true, true, true, true, true};
  d.rightOne = "\x1b[C";
  d.leftOne = "\b";
  d.downOne = "\n";
  d.clearToLineEnd = "\x1b[K";
  d.backColorErase = true;
  d.autoMargins = true;
  d.wrapPending = true;
  return d;
}

// One terminal to test against. autoMarginsWhileDrawn goes to both the update and the model, so
// the two agree on whether the last column wraps.
struct Kind {
  const char* name;
  TerminalDescription description;
  bool autoMarginsWhileDrawn;
};

// Each variant of the full terminal changes a single property, so a failure under one name points
// at the handling of that property.
std::vector<Kind> kinds() {
  TerminalDescription noWrapPending = fullAnsiTerminal();
  noWrapPending.wrapPending = false;
  TerminalDescription noErase = fullAnsiTerminal();
  noErase.backColorErase = false;
  TerminalDescription monochrome = fullAnsiTerminal();
  monochrome.colors = 0;
  TerminalDescription eight = fullAnsiTerminal();
  eight.colors = 8;
  return {
      {"every move, erase in the background, wrap after the last column", fullAnsiTerminal(), true},
      {"only absolute cursor placement", ansiTerminal(), false},
      {"wraps at once from the last column", noWrapPending, true},
      {"erases in the terminal's own background", noErase, true},
      {"no colours", monochrome, true},
      {"eight colours", eight, true},
  };
}

// The screen a menu shows, with its frame, titles and marks.
std::vector<Cell> menuScreen() {
  // The vector is row by row and indexed from 0, while the frame loop counts columns from 1, hence
  // the c - 1 below.
  std::vector<Cell> cells(static_cast<std::size_t>(ROWS * COLUMNS), Cell{' ', Colors::of(15, 1)});
  for (int c = 2; c <= 79; ++c) {
    cells[static_cast<std::size_t>(c - 1)] = Cell{196, Colors::of(11, 1)};
    cells[static_cast<std::size_t>(24 * COLUMNS + c - 1)] = Cell{196, Colors::of(11, 1)};
  }
  const char* titles[] = {"Probe", "Word Processor", "Spreadsheet", "Database"};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; titles[r][k]; ++k)
      cells[static_cast<std::size_t>((r + 3) * COLUMNS + 12 + k)] = Cell{static_cast<std::uint8_t>(titles[r][k]), Colors::of(15, 1)};
  return cells;
}

// Compares only what can be seen. Returns void so that ASSERT can stop at the first wrong cell;
// the caller has to check HasFatalFailure, since ASSERT leaves only this function.
void expectShows(const TerminalModel& model, const ScreenUpdate::Screen& target, bool utf8Glyphs,
                 bool colors, bool lastCell, const std::string& what) {
  for (int row = 1; row <= ROWS; ++row) {
    for (int column = 1; column <= COLUMNS; ++column) {
      if (!lastCell && row == ROWS && column == COLUMNS) continue;
      const Look& look = target[static_cast<std::size_t>((row - 1) * COLUMNS + column - 1)];
      const TerminalModel::Shown& shown = model.at(row, column);
      const char32_t ch = look.ch == ' ' ? U' ' : cp437::toUnicode(look.ch);
      // With utf8Glyphs false the shown character is compared with itself, so the characters go
      // unchecked.
      ASSERT_EQ(shown.ch, utf8Glyphs ? ch : shown.ch) << what << " at " << row << "," << column << " look " << int(look.ch) << "/" << int(look.fore) << "/" << int(look.back) << "/" << int(look.attributes);
      if (colors) {
        ASSERT_EQ(shown.back, look.back) << what << " at " << row << "," << column;
        // The foreground, bold and blink of a blank are invisible, so an update may leave any
        // value there. Background and reverse do show and are compared for blanks too.
        if (!look.blank()) {
          ASSERT_EQ(shown.fore, look.fore) << what << " at " << row << "," << column;
        }
      }
      const bool reverse = (look.attributes & Look::REVERSE) != 0;
      ASSERT_EQ(shown.reverse, reverse) << what << " at " << row << "," << column;
      if (!look.blank()) {
        ASSERT_EQ(shown.bold, (look.attributes & Look::BOLD) != 0) << what << " at " << row << "," << column;
        ASSERT_EQ(shown.blink, (look.attributes & Look::BLINK) != 0) << what << " at " << row << "," << column;
      }
    }
  }
}

// Turns cells into looks for a terminal with that many colours. The vector must hold at least as
// many cells as the screen.
ScreenUpdate::Screen looksOf(const std::vector<Cell>& cells, int colors) {
  ScreenUpdate::Screen screen;
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = lookOf(cells[i], colors);
  return screen;
}

TEST(ScreenUpdate, EveryUpdateLeavesTheTerminalShowingItsScreen) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    const TerminalDescription& d = kind.description;
    // The update and the model live through all rounds of a kind, so each draw starts from
    // whatever the earlier rounds left.
    ScreenUpdate update(d, true, kind.autoMarginsWhileDrawn);
    TerminalModel model(kind.autoMarginsWhileDrawn, d.wrapPending, d.backColorErase);
    // The fixed seed gives the same screens on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    std::vector<Cell> cells = menuScreen();
    // Cells from a few characters and colours, so that runs of one colour,
    // blanks in another colour and changed colours of one character occur.
    const std::uint8_t characters[] = {' ', ' ', 'A', 'z', 196, 179, 16, 17, 0, 255, 219};
    auto randomCell = [&] {
      const int fore = static_cast<int>(random() % 16);
      const int back = static_cast<int>(random() % 3);
      const bool blink = random() % 8 == 0;
      return Cell{characters[random() % std::size(characters)], Colors::of(fore + (blink ? 16 : 0), back)};
    };
    for (int round = 0; round < 160; ++round) {
      switch (round % 4) {
        case 0:  // a few cells anywhere, the last cell of the screen included
          // The bound is at least 1, so one cell or more is changed, and at most six.
          for (int k = 0; k < 1 + static_cast<int>(random() % 6); ++k)
            cells[random() % cells.size()] = randomCell();
          cells.back() = randomCell();
          break;
        case 1: {  // a run along a row, up to its end
          const std::size_t row = random() % ROWS;
          const std::size_t from = random() % COLUMNS;
          const Cell cell = randomCell();
          // About two cells in three repeat the same cell, giving long runs up to the end of the
          // row with interruptions in them.
          for (std::size_t c = from; c < COLUMNS; ++c) cells[row * COLUMNS + c] = random() % 3 ? cell : randomCell();
          break;
        }
        case 2:  // the pointer of a menu moves: a row's colours change
          for (int c = 12; c < 30; ++c) {
            // Only the colours change and the characters stay. In round 2 this is row index 5, the
            // one menuScreen gave "Spreadsheet", with foreground 9 + 2 = 11.
            Cell& cell = cells[static_cast<std::size_t>((3 + round % 5) * COLUMNS + c)];
            cell.colors = Colors::of(static_cast<int>(9 + round % 7), 1);
          }
          break;
        default:  // everything new
          for (Cell& cell : cells) cell = randomCell();
          break;
      }
      const ScreenUpdate::Screen target = looksOf(cells, d.colors);
      std::string bytes;
      update.draw(target, bytes);
      model.play(bytes);
      // False only for the kind that wraps at once from the last column, where writing the last
      // cell would scroll the screen.
      const bool lastCell = !kind.autoMarginsWhileDrawn || d.wrapPending;
      expectShows(model, target, true, d.colors > 0, lastCell, "round " + std::to_string(round));
      // Failed assertions in play and expectShows return only from those helpers, so the test has
      // to stop itself here.
      if (HasFatalFailure()) return;
      // Drawing the same target twice shows that the update remembers what it sent. This must also
      // hold where the last cell was left undrawn.
      std::string again;
      update.draw(target, again);
      EXPECT_EQ(again, "") << "an unchanged screen sends nothing";
    }
  }
}

// Holds LookTable to lookOf for every attribute byte at four colour depths, with blank, letter and
// frame characters.
TEST(ScreenUpdate, TheTableOfLooksAgreesWithTheLookOfEveryCell) {
  for (const int colors : {0, 8, 16, 256}) {
    LookTable table(colors);
    for (int attribute = 0; attribute < 256; ++attribute) {
      for (int fore16 = 0; fore16 < 2; ++fore16) {
        for (int ch : {0, 32, 65, 196, 255}) {
          Cell cell{static_cast<std::uint8_t>(ch), Colors::fromAttribute(attribute)};
          // Despite its name, fore16 sets the bit of value 8 in the background, so bright
          // backgrounds are compared as well.
          if (fore16) cell.colors.back = static_cast<std::uint8_t>(cell.colors.back | 8);
          ASSERT_EQ(table(cell), lookOf(cell, colors)) << colors << " colours, attribute " << attribute << ", " << ch;
        }
      }
    }
  }
}

TEST(ScreenUpdate, ATerminalThatWrapsAtOnceNeverGetsItsLastCell) {
  // Without a way to turn its wrap off the last cell would scroll the
  // screen; it is left as it is, and the rest is drawn.
  TerminalDescription d = fullAnsiTerminal();
  d.wrapPending = false;
  ScreenUpdate update(d, true, true);
  // The model wraps at once, so a character sent to the last cell would fail the test in print,
  // even before the checks below.
  TerminalModel model(true, false, true);
  std::vector<Cell> cells(static_cast<std::size_t>(ROWS * COLUMNS), Cell{'x', Colors::of(7, 0)});
  std::string bytes;
  update.draw(looksOf(cells, d.colors), bytes);
  model.play(bytes);
  EXPECT_EQ(model.at(1, 1).ch, U'x');
  EXPECT_EQ(model.at(ROWS, COLUMNS - 1).ch, U'x');
  // The space is what the model held there from the start; the 'x' asked for never arrives.
  EXPECT_EQ(model.at(ROWS, COLUMNS).ch, U' ');
}

TEST(ScreenUpdate, BlanksKeepTheColoursOfTheTextBeforeThem) {
  // A blank shows only its background: one setting of colours draws a word
  // and the blanks around it, whatever foreground the blanks carry.
  const TerminalDescription d = fullAnsiTerminal();
  // The first draw puts the blue blanks on the terminal and its bytes are ignored, so the second
  // contains only the change.
  ScreenUpdate update(d, true, true);
  std::vector<Cell> cells(static_cast<std::size_t>(ROWS * COLUMNS), Cell{' ', Colors::of(7, 1)});
  std::string first;
  update.draw(looksOf(cells, 16), first);
  const char word[] = {' ', 'O', 'K', ' '};
  for (int k = 0; k < 4; ++k) cells[static_cast<std::size_t>(5 * COLUMNS + 10 + k)] = Cell{static_cast<std::uint8_t>(word[k]), Colors::of(k == 0 ? 3 : 14, 1)};
  std::string bytes;
  update.draw(looksOf(cells, 16), bytes);
  // The word starts at index 11 of row index 5, hence 6;12. Foreground 14 goes out as 93, the
  // terminal's colour 11. The background is already right and the blanks on both sides look
  // unchanged, so neither is sent.
  EXPECT_EQ(bytes, "\x1b[6;12H\x1b[93mOK");
}

}  // namespace
}  // namespace platform::host
