/*
 * Works out the bytes that turn the screen a terminal shows into a target screen, keeping them
 * few. The members shown_, pen_ and cursor_ mirror the terminal, so they change together with the
 * bytes appended, and those bytes must reach the terminal complete and in order. A draw compares
 * the target with shown_, finds where runs of changed cells begin, and for each run moves the
 * cursor, sets the pen and writes glyphs until the run ends or the pen no longer fits. When the
 * mirror is not known, as at the start or after forget(), the next draw clears the screen first.
 */
#include "platform/host/screen_update.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/host/narrow_glyph.h"

namespace platform::host {
namespace {

constexpr std::uint8_t SHOWN_ATTRIBUTES = Look::BOLD | Look::BLINK | Look::REVERSE;
// Beyond this many segments an update is drawn in screen order: choosing the
// order costs more than the bytes it saves.
constexpr std::size_t ORDERED_SEGMENTS = 12;
// The longest stretch of unchanged cells written again instead of moving.
constexpr int OVERWRITE_LIMIT = 6;

// Only ESC [ with digits and semicolons up to a final m counts, as nothing else can be joined by
// its parameters. The size test leaves out the bare ESC [ m, which has no parameter to join.
bool isNumericSetting(std::string_view s) {
  if (s.size() < 4 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (std::size_t i = 2; i + 1 < s.size(); ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) return false;
  return true;
}

// Appends a setting; two numeric attribute settings in a row become one
// (ESC [ 97 m ESC [ 44 m is ESC [ 97 ; 44 m). lastSetting is where the last
// setting appended this way begins, npos when something else came after.
void appendSetting(std::string& s, const std::string& setting, std::size_t& lastSetting) {
  // lastSetting stays as it is, so a setting the terminal lacks does not keep its neighbours from
  // being joined.
  if (setting.empty()) return;
  if (lastSetting != std::string::npos && isNumericSetting(setting) &&
      isNumericSetting(std::string_view(s).substr(lastSetting))) {
    // The final m gives way to a semicolon and the new setting follows without its ESC [.
    // lastSetting still marks the start of the joined sequence, so a third setting can join it
    // too.
    s.back() = ';';
    s.append(setting, 2);
    return;
  }
  // Taken before the append, so that it is the index where the new setting begins.
  lastSetting = isNumericSetting(setting) ? s.size() : std::string::npos;
  s += setting;
}

}  // namespace

Look lookOf(const Cell& cell, int terminalColors) {
  const TerminalStyle style = styleOf(cell.colors, terminalColors);
  Look look;
  look.ch = style.hidden || cell.ch == 0 ? ' ' : cell.ch;
  look.fore = static_cast<std::uint8_t>(style.fore);
  look.back = static_cast<std::uint8_t>(style.back);
  look.attributes = static_cast<std::uint8_t>((style.bold ? Look::BOLD : 0) |
                                              (style.blink ? Look::BLINK : 0) |
                                              (style.reverse ? Look::REVERSE : 0));
  // Without reverse, a blank shows nothing but its background. Dropping the foreground and
  // attributes makes blanks that look the same compare equal, so they are not drawn again.
  if ((look.ch == ' ' || look.ch == 255) && !style.reverse) {
    look.fore = 0;
    look.attributes = Look::ANY_FORE;
  }
  return look;
}

// Gives the same look as lookOf, but works out the style only once for each of the 512 colour
// combinations. The index holds the foreground in bits 0-3, the background in bits 4-7 and blink
// in bit 8: foreground 7 on background 1 without blink is 7 + 16 = 23.
Look LookTable::operator()(const Cell& cell) {
  Look& style = styles_[static_cast<std::size_t>((cell.colors.fore & 15) | (cell.colors.back & 15) << 4 |
                                                 (cell.colors.blink ? 256 : 0))];
  if (style.attributes == UNKNOWN) {
    // The look of a character that is no blank, and whether it hides.
    const TerminalStyle terminal = styleOf(cell.colors, colors_);
    // A letter stands for the character so that the blank rule of lookOf does not strip the
    // foreground from the stored style.
    style = lookOf(Cell{'A', cell.colors}, colors_);
    if (terminal.hidden) style.attributes |= HIDDEN;
  }
  Look look = style;
  look.ch = cell.ch;
  if ((look.attributes & HIDDEN) != 0 || cell.ch == 0) look.ch = ' ';
  // HIDDEN is a mark for the table alone; left in, it would make the look differ from the one
  // lookOf gives for the same cell.
  look.attributes &= static_cast<std::uint8_t>(~HIDDEN);
  // Depends on the character, so it is applied to the copy and not to the stored style.
  if ((look.ch == ' ' || look.ch == 255) && (look.attributes & Look::REVERSE) == 0) {
    look.fore = 0;
    look.attributes = Look::ANY_FORE;
  }
  return look;
}

ScreenUpdate::ScreenUpdate(const TerminalDescription& description, bool utf8, bool autoMargins)
    : description_(description), autoMargins_(autoMargins) {
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[static_cast<std::size_t>(byte)];
    std::string bytes;
    const auto ch = static_cast<std::uint8_t>(byte == 0 ? ' ' : byte);
    if (utf8) {
      cp437::appendUtf8(bytes, ch == ' ' ? U' ' : cp437::toUnicode(ch));
    } else {
      const NarrowGlyph narrow = narrowGlyph(ch);
      const char drawn = narrow.lineDrawing && !description.lineDrawingOn.empty()
                             ? description.lineDrawing[static_cast<unsigned char>(narrow.lineDrawing)]
                             : 0;
      glyph.lineDrawing = drawn != 0;
      bytes = drawn ? drawn : narrow.ascii;
    }
    glyph.size = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), sizeof glyph.bytes));
    std::copy_n(bytes.begin(), glyph.size, glyph.bytes);
  }
  forget();
}

void ScreenUpdate::forget() {
  shownKnown_ = false;
  pen_ = {};
  cursor_ = {};
}

// Whether the look can be drawn with the pen as it is. A blank needs only the right background and
// no reverse, so a bold pen or another foreground still fits; without colours only the attributes
// are compared.
bool ScreenUpdate::fits(const Look& look, const Pen& pen) const {
  if (!pen.known) return false;
  const bool colors = description_.colors > 0;
  if (look.blank()) return (!colors || pen.back == look.back) && (pen.attributes & Look::REVERSE) == 0;
  return (!colors || (pen.fore == look.fore && pen.back == look.back)) &&
         pen.attributes == look.attributes;
}

// Returns the settings that make the pen fit and records them in the pen passed in, which may be a
// copy when only the cost is wanted. The reset has to come first, since it makes the pen start
// afresh and the attributes and colours after it are set again as needed.
std::string ScreenUpdate::penFor(const Look& look, Pen& pen) const {
  std::string s;
  if (fits(look, pen)) return s;
  std::size_t lastSetting = std::string::npos;
  // Attributes are only taken away by the full reset. With a bold, blinking pen and a look that is
  // just bold, blink is unwanted, so everything is reset and bold is set again below. For a blank
  // only reverse matters.
  const std::uint8_t unwanted = look.blank() ? Look::REVERSE : SHOWN_ATTRIBUTES & ~look.attributes;
  if (!pen.known || (pen.attributes & unwanted) != 0) {
    // Not every terminal's reset leaves its line-drawing set.
    if (pen.lineDrawing && description_.attributesOff.find(description_.lineDrawingOff) == std::string::npos)
      s += description_.lineDrawingOff;
    appendSetting(s, description_.attributesOff, lastSetting);
    pen = Pen{};
    pen.known = true;
  }
  if (!look.blank()) {
    const std::uint8_t missing = look.attributes & ~pen.attributes;
    if (missing & Look::BOLD) appendSetting(s, description_.bold, lastSetting);
    if (missing & Look::BLINK) appendSetting(s, description_.blink, lastSetting);
    if (missing & Look::REVERSE) appendSetting(s, description_.reverse, lastSetting);
    pen.attributes |= missing;
  }
  if (description_.colors > 0) {
    if (!look.blank() && pen.fore != look.fore) {
      appendSetting(s, description_.foregroundOf(look.fore), lastSetting);
      pen.fore = look.fore;
    }
    if (pen.back != look.back) {
      appendSetting(s, description_.backgroundOf(look.back), lastSetting);
      pen.back = look.back;
    }
  }
  return s;
}

// The bytes needed to pass over the cells from the cursor up to the column by writing them again,
// or -1 when the current pen or character set would change one of them. The cursor must already be
// in this row.
int ScreenUpdate::overwriteSize(int row, int column) const {
  // Writing again what the cells show changes nothing on the screen.
  int size = 0;
  for (int c = cursor_.column; c < column; ++c) {
    const Look& look = shown_[at(row, c)];
    const Glyph& glyph = glyphs_[look.ch];
    if (!fits(look, pen_) || (glyph.lineDrawing != pen_.lineDrawing && look.ch != ' ')) return -1;
    size += glyph.size;
  }
  return size;
}

// A move as the cheapest way there: an optional vertical part, then an
// optional horizontal one.
struct ScreenUpdate::Move {
  // ADDRESS is a complete move and has no horizontal part. RETURN goes to column 1 with a carriage
  // return, and RETURN_DOWN then steps down from there.
  enum Vertical { NONE, ADDRESS, ROW, DOWN, RETURN, RETURN_DOWN } vertical = ADDRESS;
  enum Horizontal { STAY, COLUMN, RIGHT, LEFT, RIGHT_STEPS, LEFT_STEPS, OVERWRITE } horizontal = STAY;
  int size = 0;
  int downs = 0;
  int from = 0;  // the column the horizontal part starts from
};

// Starts with the absolute address as the price to beat; another way replaces it only when it is
// strictly shorter. Nothing is written or changed, so it also serves to estimate costs.
ScreenUpdate::Move ScreenUpdate::planMove(int row, int column) const {
  const Cursor& now = cursor_;
  Move best;
  if (now.known && !now.pending && now.row == row && now.column == column) {
    best.vertical = Move::NONE;
    return best;
  }
  const TerminalDescription& d = description_;
  best.size = d.moveToSize(row, column);
  if (!now.known) return best;
  // Along the row from a known column; relative moves only from a settled
  // cursor (in the last column a terminal may wait to wrap).
  auto along = [&](Move::Vertical vertical, int verticalSize, int downs, int from, bool relative) {
    auto consider = [&](Move::Horizontal horizontal, int size) {
      // A negative size marks a way that cannot be used here.
      if (size < 0 || verticalSize + size >= best.size) return;
      best.vertical = vertical;
      best.horizontal = horizontal;
      best.size = verticalSize + size;
      best.downs = downs;
      best.from = from;
    };
    if (from == column) {
      // Staying put is no move for a cursor waiting to wrap.
      if (vertical != Move::NONE) consider(Move::STAY, 0);
      return;
    }
    // An absolute column does not depend on where the cursor really is, so it is offered before
    // the test for relative moves.
    if (!d.columnAddress.empty()) consider(Move::COLUMN, d.toColumnSize(column));
    if (!relative) return;
    if (column > from) {
      if (!d.right.empty()) consider(Move::RIGHT, d.rightBySize(column - from));
      if (column - from <= 2 && !d.rightOne.empty())
        consider(Move::RIGHT_STEPS, (column - from) * static_cast<int>(d.rightOne.size()));
      // overwriteSize counts from the cursor itself, so this way is valid only when no vertical
      // part comes first.
      if (vertical == Move::NONE && column - from <= OVERWRITE_LIMIT)
        consider(Move::OVERWRITE, overwriteSize(row, column));
    } else {
      if (!d.left.empty()) consider(Move::LEFT, d.leftBySize(from - column));
      if (from - column <= 4 && !d.leftOne.empty())
        consider(Move::LEFT_STEPS, (from - column) * static_cast<int>(d.leftOne.size()));
    }
  };
  if (now.row == row) {
    along(Move::NONE, 0, 0, now.column, !now.pending);
    // A carriage return settles a cursor waiting to wrap, so relative moves may follow it. Going
    // from column 40 to column 1 this way takes a single byte.
    along(Move::RETURN, 1, 0, 1, true);
    return best;
  }
  if (!d.rowAddress.empty()) along(Move::ROW, d.toRowSize(row), 0, now.column, !now.pending);
  if (row > now.row && row - now.row <= 3 && !d.downOne.empty()) {
    const int downs = row - now.row;
    const int size = downs * static_cast<int>(d.downOne.size());
    // Stepping down keeps the column, which is reliable only when the cursor is not waiting to
    // wrap; the way through column 1 below works in both cases. From row 5, column 30 to row 7,
    // column 1 it takes a carriage return and two steps down.
    if (!now.pending) along(Move::DOWN, size, downs, now.column, true);
    along(Move::RETURN_DOWN, 1 + size, downs, 1, true);
  }
  return best;
}

// Must write exactly the bytes planMove counted, and before shown_ or the cursor changes.
void ScreenUpdate::appendMove(const Move& move, int row, int column, std::string& out) const {
  const TerminalDescription& d = description_;
  switch (move.vertical) {
    case Move::NONE: break;
    case Move::ADDRESS: out += d.moveTo(row, column); return;
    case Move::ROW: out += d.toRow(row); break;
    case Move::DOWN:
      for (int i = 0; i < move.downs; ++i) out += d.downOne;
      break;
    case Move::RETURN: out += '\r'; break;
    case Move::RETURN_DOWN:
      out += '\r';
      for (int i = 0; i < move.downs; ++i) out += d.downOne;
      break;
  }
  switch (move.horizontal) {
    case Move::STAY: break;
    case Move::COLUMN: out += d.toColumn(column); break;
    case Move::RIGHT: out += d.rightBy(column - move.from); break;
    case Move::LEFT: out += d.leftBy(move.from - column); break;
    case Move::RIGHT_STEPS:
      for (int c = move.from; c < column; ++c) out += d.rightOne;
      break;
    case Move::LEFT_STEPS:
      for (int c = column; c < move.from; ++c) out += d.leftOne;
      break;
    case Move::OVERWRITE:
      for (int c = move.from; c < column; ++c) {
        const Glyph& glyph = glyphs_[shown_[at(row, c)].ch];
        out.append(glyph.bytes, glyph.size);
      }
      break;
  }
}

void ScreenUpdate::moveCursor(int row, int column, std::string& out) {
  appendMove(planMove(row, column), row, column, out);
  cursor_ = {row, column, true, false};
}

void ScreenUpdate::attributesOff(std::string& out) {
  if (pen_.lineDrawing && description_.attributesOff.find(description_.lineDrawingOff) == std::string::npos)
    out += description_.lineDrawingOff;
  out += description_.attributesOff;
  pen_ = Pen{};
  pen_.known = true;
}

// Writes one cell and records it. The cursor must already be at the cell and the pen must fit;
// neither is checked here. A space is drawn in whichever character set is on, which saves
// switching.
void ScreenUpdate::put(int row, int column, const Look& look, std::string& out) {
  const Glyph& glyph = glyphs_[look.ch];
  if (glyph.lineDrawing != pen_.lineDrawing && look.ch != ' ') {
    out += glyph.lineDrawing ? description_.lineDrawingOn : description_.lineDrawingOff;
    pen_.lineDrawing = glyph.lineDrawing;
  }
  out.append(glyph.bytes, glyph.size);
  shown_[at(row, column)] = look;
  if (column < COLUMNS) {
    cursor_ = {row, column + 1, true, false};
  } else if (!autoMargins_) {
    cursor_ = {row, COLUMNS, true, false};
  } else if (description_.wrapPending) {
    cursor_ = {row, COLUMNS, true, true};
  } else {
    // This terminal wraps at once. After the last row it would scroll, so the cursor then counts
    // as unknown.
    cursor_ = {row + 1, 1, row < ROWS, false};
  }
}

void ScreenUpdate::clearFor(const Screen& target, std::string& out) {
  // Cleared in the background most cells have, when the terminal clears in
  // the background set: those cells then need nothing more.
  int back = -1;
  const bool colorsClear = description_.colors > 0 && description_.backColorErase;
  if (colorsClear) {
    std::array<int, 16> count{};
    // If 1500 cells have background 1 and 500 have background 0, the screen is cleared in 1 and
    // the blanks on 1 are already right. On a tie the lower number wins.
    for (const Look& look : target) ++count[look.back & 15];
    back = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  }
  out.reserve(out.size() + 4096);  // a whole screen, as a rule
  pen_.known = false;
  Look blank;
  blank.back = static_cast<std::uint8_t>(std::max(back, 0));
  attributesOff(out);
  // The background must be set before the clear sequence, which fills the screen with it.
  if (colorsClear) {
    std::string setting = penFor(blank, pen_);
    out += setting;
  }
  if (description_.clearScreen.empty()) {
    Look unknown;
    unknown.attributes = 0xFF;  // equal to no look: every cell is drawn
    shown_.fill(unknown);
    cursor_ = {};
  } else {
    out += description_.clearScreen;
    if (description_.colors > 0 && !colorsClear) blank.attributes = 0xFF;  // the terminal's own background
    shown_.fill(blank);
    cursor_ = {1, 1, true, false};
  }
  shownKnown_ = true;
}

// The first column from which the row holds only spaces of one background up to its end, or
// COLUMNS + 1 when the last cell is no space. Text in columns 1-10 followed by such spaces gives
// 11.
int ScreenUpdate::blankTail(const Screen& target, int row) const {
  const Look& last = target[at(row, COLUMNS)];
  if (!last.space()) return COLUMNS + 1;
  int column = COLUMNS;
  while (column > 1 && target[at(row, column - 1)].space() && target[at(row, column - 1)].back == last.back)
    --column;
  return column;
}

// Draws from the given cell on and returns the column where it stopped, COLUMNS + 1 when it
// reached the end of the row. It stops at a cell that already matches or that the pen does not
// fit, and leaves the next step to the caller.
int ScreenUpdate::drawSegment(const Screen& target, int row, int column, std::string& out) {
  moveCursor(row, column, out);
  const Look& first = target[at(row, column)];
  const TerminalDescription& d = description_;
  // Clearing is chosen only when it is shorter than writing the spaces: with a three-byte
  // sequence, four cells are cleared but three are written. It also needs a terminal that clears
  // in the current background, or one without colours.
  if (first.space() && !d.clearToLineEnd.empty() && (d.backColorErase || d.colors == 0) &&
      column >= blankTail(target, row) && COLUMNS - column + 1 > static_cast<int>(d.clearToLineEnd.size())) {
    out += penFor(first, pen_);
    out += d.clearToLineEnd;
    // Clearing does not move the cursor, so only the cells are recorded and cursor_ stays.
    for (int c = column; c <= COLUMNS; ++c) shown_[at(row, c)] = target[at(row, c)];
    return COLUMNS + 1;
  }
  out += penFor(first, pen_);
  int c = column;
  for (; c <= COLUMNS; ++c) {
    const Look& look = target[at(row, c)];
    if (shown_[at(row, c)] == look || !fits(look, pen_)) break;
    if (row == ROWS && c == COLUMNS && autoMargins_ && !d.wrapPending) break;
    put(row, c, look, out);
  }
  return c;
}

// An estimate from the present cursor and pen: the move and the settings, without the glyphs or a
// switch of character set. The pen is copied so that pricing leaves the real one alone.
std::size_t ScreenUpdate::segmentCost(const Screen& target, int row, int column) const {
  Pen pen = pen_;
  return static_cast<std::size_t>(planMove(row, column).size) + penFor(target[at(row, column)], pen).size();
}

void ScreenUpdate::draw(const Screen& target, std::string& out) {
  if (!shownKnown_) clearFor(target, out);
  const TerminalDescription& d = description_;
  // Where runs of changed cells begin that one setting of colours draws.
  struct Start {
    int row, column;
  };
  std::vector<Start> starts;
  for (int row = 1; row <= ROWS; ++row) {
    for (int column = 1; column <= COLUMNS; ++column) {
      const Look& look = target[at(row, column)];
      if (shown_[at(row, column)] == look) continue;
      // Writing the bottom right cell would scroll a terminal that wraps at once, so it does not
      // begin a segment.
      if (row == ROWS && column == COLUMNS && autoMargins_ && !d.wrapPending) continue;
      bool continues = false;
      if (column > 1 && shown_[at(row, column - 1)] != target[at(row, column - 1)]) {
        // The colours the cell before is drawn in.
        const Look& before = target[at(row, column - 1)];
        // The pen as the cell before needs it. When white on blue cells change in columns 5 and 6
        // and a yellow on blue one in column 7, segments begin at 5 and 7.
        Pen pen;
        pen.known = true;
        pen.back = before.back;
        if (!before.blank()) pen.fore = before.fore, pen.attributes = before.attributes;
        continues = fits(look, pen);
      }
      if (!continues) starts.push_back({row, column});
    }
  }
  if (starts.empty()) return;
  auto drawInOrder = [&](bool cheapestFirst, std::string& bytes) {
    // A copy, because this may run a second time from the same list.
    std::vector<Start> left = starts;
    while (!left.empty()) {
      std::size_t next = 0;
      if (cheapestFirst) {
        std::size_t bestCost = SIZE_MAX;
        for (std::size_t i = 0; i < left.size(); ++i) {
          // Priced anew on each round, since every segment drawn moves the cursor and may change
          // the pen.
          const std::size_t cost = segmentCost(target, left[i].row, left[i].column);
          if (cost < bestCost) bestCost = cost, next = i;
        }
      }
      const Start start = left[next];
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(next));
      // This changes shown_, pen_ and cursor_, on which the tests below rely. The bottom right
      // cell that cannot be drawn must not be queued again there, or the loop would never end.
      const int end = drawSegment(target, start.row, start.column, bytes);
      // A segment may draw on over the cells where others begin.
      std::erase_if(left, [&](const Start& s) {
        return shown_[at(s.row, s.column)] == target[at(s.row, s.column)];
      });
      // Or stop before a changed cell its colours cannot draw, which then
      // begins a segment of its own.
      if (end <= COLUMNS && shown_[at(start.row, end)] != target[at(start.row, end)] &&
          !(start.row == ROWS && end == COLUMNS && autoMargins_ && !d.wrapPending) &&
          std::none_of(left.begin(), left.end(),
                       [&](const Start& s) { return s.row == start.row && s.column == end; }))
        left.push_back({start.row, end});
    }
  };
  if (starts.size() > ORDERED_SEGMENTS) {
    // Row by row: a segment cut short goes on where it stopped.
    for (const Start& start : starts) {
      int column = start.column;
      // A start that an earlier segment has drawn over already matches and is passed by without a
      // byte.
      while (column <= COLUMNS && shown_[at(start.row, column)] != target[at(start.row, column)] &&
             !(start.row == ROWS && column == COLUMNS && autoMargins_ && !d.wrapPending))
        column = drawSegment(target, start.row, column, out);
    }
    return;
  }
  // Both orders are tried; the one with fewer bytes is kept.
  const Screen shownBefore = shown_;
  // Each trial changes the real mirror, so the state is saved here, put back between the two, and
  // finally set to match the bytes that are kept.
  const Pen penBefore = pen_;
  const Cursor cursorBefore = cursor_;
  std::string inOrder;
  drawInOrder(false, inOrder);
  const Screen shownInOrder = shown_;
  const Pen penInOrder = pen_;
  const Cursor cursorInOrder = cursor_;
  shown_ = shownBefore, pen_ = penBefore, cursor_ = cursorBefore;
  std::string cheapest;
  drawInOrder(true, cheapest);
  if (inOrder.size() <= cheapest.size()) {
    out += inOrder;
    shown_ = shownInOrder, pen_ = penInOrder, cursor_ = cursorInOrder;
  } else {
    // The cheapest-first trial ran last, so the mirror already matches these bytes.
    out += cheapest;
  }
}

}  // namespace platform::host
