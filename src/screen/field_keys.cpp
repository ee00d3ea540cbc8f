/*
 * Draws a two-line key legend, first as whole lines and then with the key names again on top in
 * another colour.
 */
#include "screen/field_keys.h"

#include <utility>

namespace orb {

void drawFieldKeys(ScreenWriter& screen, int firstRow) {
  screen.write(firstRow, 3,
               "[Tab] - Blank Field  [Backspace] - Rub Out       [Left/Right] - Move Cursor",
               screen.other());
  screen.write(firstRow + 1, 3,
               "[Esc] - Cancel             [Ins] - Insert On/Off      [Enter] - Proceed ",
               screen.other());
  // The columns must match the texts above: "[Backspace]" stands 21 characters into a line that
  // starts at column 3, hence 24.
  static constexpr std::pair<int, const char*> FIRST[] = {
      {3, "[Tab]"}, {24, "[Backspace]"}, {52, "[Left/Right]"}};
  static constexpr std::pair<int, const char*> SECOND[] = {
      {3, "[Esc]"}, {30, "[Ins]"}, {57, "[Enter]"}};
  for (const auto& [column, name] : FIRST) screen.write(firstRow, column, name, screen.border());
  for (const auto& [column, name] : SECOND) screen.write(firstRow + 1, column, name, screen.border());
}

}  // namespace orb
