// Where the main menu's pointer stands and where the keys and the mouse send
// it: the 34 positions in two columns of 17 rows.
#pragma once

#include <cstdint>
#include <optional>

namespace orb {

constexpr int MENU_TOP_ROW = 4;
constexpr int MENU_BOTTOM_ROW = 20;
constexpr int UPPER_HALF_LAST_ROW = 12;
constexpr int LEFT_POINTER_COLUMN = 13;
constexpr int RIGHT_POINTER_COLUMN = 48;  // the left one plus the column offset 35
constexpr int ROWS_PER_COLUMN = MENU_BOTTOM_ROW - MENU_TOP_ROW + 1;
constexpr int MENU_POSITIONS = 2 * ROWS_PER_COLUMN;

struct PointerPlace {
  int row = MENU_TOP_ROW;
  int column = LEFT_POINTER_COLUMN;
  friend bool operator==(const PointerPlace&, const PointerPlace&) = default;
};

// Position 1 to 34 under the pointer, and the pointer place of a position.
int positionAt(PointerPlace place);
PointerPlace placeOfPosition(int position);

// Where a cursor or page key (Up, Down, Left, Right, PgUp, PgDn, Home, End,
// by scan code) moves the pointer, with the wrap-arounds between the two
// columns; nullopt for any other key.
std::optional<PointerPlace> movePointer(PointerPlace from, std::uint8_t scanCode);

// The position whose line the mouse is on (columns 9-34 left, 43-69 right,
// rows 4-20); 0 elsewhere.
int positionUnderMouse(int row, int column);

// The row where a click picks a command of the command line.
constexpr int COMMAND_ROW = 24;
// The command letter of a column of the command line; 0 between commands.
char commandAtColumn(int column);

}  // namespace orb
