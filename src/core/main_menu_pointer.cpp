/*
 * Maps between position numbers, screen cells and input by arithmetic on the two-column grid.
 * Nothing is stored: the caller keeps the pointer place, passes it in and takes back the new one.
 * Keys go through movePointer, clicks through positionUnderMouse, which shares positionAt with the
 * pointer.
 */
#include "core/main_menu_pointer.h"

#include "platform/key.h"

namespace orb {
namespace {

namespace scan = platform::scan;

bool onLeft(PointerPlace p) { return p.column == LEFT_POINTER_COLUMN; }
int otherColumn(PointerPlace p) { return onLeft(p) ? RIGHT_POINTER_COLUMN : LEFT_POINTER_COLUMN; }

}  // namespace

// The row is not checked, and any column but the left one counts as right: row 20 there gives 18 +
// 20 - 4 = 34.
int positionAt(PointerPlace place) {
  const int first = onLeft(place) ? 1 : ROWS_PER_COLUMN + 1;
  return first + place.row - MENU_TOP_ROW;
}

// The inverse of positionAt: 18 gives row 4 + 18 - 17 - 1 = 4 on the right.
PointerPlace placeOfPosition(int position) {
  if (position <= ROWS_PER_COLUMN) return {MENU_TOP_ROW + position - 1, LEFT_POINTER_COLUMN};
  return {MENU_TOP_ROW + position - ROWS_PER_COLUMN - 1, RIGHT_POINTER_COLUMN};
}

std::optional<PointerPlace> movePointer(PointerPlace p, std::uint8_t scanCode) {
  const bool top = p.row == MENU_TOP_ROW;
  const bool bottom = p.row == MENU_BOTTOM_ROW;
  switch (scanCode) {
    case scan::UP:
      if (top) return PointerPlace{MENU_BOTTOM_ROW, otherColumn(p)};
      return PointerPlace{p.row - 1, p.column};
    case scan::DOWN:
      if (bottom) return PointerPlace{MENU_TOP_ROW, otherColumn(p)};
      return PointerPlace{p.row + 1, p.column};
    case scan::LEFT:
      if (!onLeft(p)) return PointerPlace{p.row, LEFT_POINTER_COLUMN};
      // From the left column, Left also goes up a row: position 5 leads to 21, and 1 wraps to 34.
      // Right undoes this.
      return PointerPlace{top ? MENU_BOTTOM_ROW : p.row - 1, RIGHT_POINTER_COLUMN};
    case scan::RIGHT:
      if (onLeft(p)) return PointerPlace{p.row, RIGHT_POINTER_COLUMN};
      return PointerPlace{bottom ? MENU_TOP_ROW : p.row + 1, LEFT_POINTER_COLUMN};
    case scan::PGUP:
      // Tested first, as the top row also lies in the upper half. From row 15, PgUp stops at 12,
      // then 4, then row 20 of the other column.
      if (top) return PointerPlace{MENU_BOTTOM_ROW, otherColumn(p)};
      if (p.row <= UPPER_HALF_LAST_ROW) return PointerPlace{MENU_TOP_ROW, p.column};
      return PointerPlace{UPPER_HALF_LAST_ROW, p.column};
    case scan::PGDN:
      if (bottom) return PointerPlace{MENU_TOP_ROW, otherColumn(p)};
      if (p.row <= UPPER_HALF_LAST_ROW) return PointerPlace{UPPER_HALF_LAST_ROW + 1, p.column};
      return PointerPlace{MENU_BOTTOM_ROW, p.column};
    case scan::HOME:
      return PointerPlace{MENU_TOP_ROW, p.column};
    case scan::END:
      return PointerPlace{MENU_BOTTOM_ROW, p.column};
    default:
      return std::nullopt;
  }
}

int positionUnderMouse(int row, int column) {
  if (row < MENU_TOP_ROW || row > MENU_BOTTOM_ROW) return 0;
  if (column >= 9 && column <= 34) return positionAt({row, LEFT_POINTER_COLUMN});
  if (column >= 43 && column <= 69) return positionAt({row, RIGHT_POINTER_COLUMN});
  return 0;
}

char commandAtColumn(int column) {
  struct Span {
    int first, last;
    char letter;
  };
  // Each command's key name, dash and word on the command line.
  static constexpr Span SPANS[] = {{3, 9, 'H'},   {11, 16, 'L'}, {18, 29, 'C'},
                                   {31, 37, 'M'}, {39, 44, 'D'}, {46, 52, 'W'},
                                   {54, 61, 'P'}, {63, 69, 'E'}, {71, 78, 'S'}};
  // A gap such as column 10 matches no span. A click is passed on as the letter's key, so
  // commandOf must know each letter.
  for (const Span& s : SPANS)
    if (column >= s.first && column <= s.last) return s.letter;
  return 0;
}

}  // namespace orb
