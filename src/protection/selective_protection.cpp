/*
 * Steps through the menu positions and toggles the protection mark of the one shown. The loop
 * changes only the current number or a mark; the drawing is left to a callback handed to the key
 * reader. Enter is the one key that leaves, after clearing the rows used here.
 */
#include <string>

#include "config/work_area.h"
#include "protection/password_maintenance_options.h"
#include "screen/screen_writer.h"

namespace orb {
namespace {

namespace scan = platform::scan;

constexpr std::size_t TITLE_WIDTH = 21;

void showPosition(Shell& shell, ScreenWriter& screen, int n) {
  const MenuPosition& p = shell.positions[static_cast<std::size_t>(n)];
  std::string title = p.title;
  // Padded so that a short title wipes out the rest of a longer one shown before it; a title above
  // the width is not cut.
  if (title.size() < TITLE_WIDTH) title.resize(TITLE_WIDTH, ' ');
  screen.write(21, 3, formatNumber(n, 2) + "  " + title, screen.norm());
  if (p.protectionMark == "#")
    screen.write(21, 40, "Password Protected", screen.high());
  else
    screen.write(21, 40, "Free Access       ", screen.norm());  // as long as the other
}

}  // namespace

// Every one of the 34 positions, also the empty ones and those the main
// menu does not show. The marks change in memory only.
void selectiveProtection(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(19, 22);
  highlightItem(shell, MaintenanceItem::SELECTIVE);
  screen.write(24, 3, "[Up/Down]-Scroll Menu Items  [Space]-Toggle Protection [Enter]-Password Menu",
               screen.other());
  // The key names are laid over the hint just written, so columns 3, 32 and 58 must follow its
  // wording.
  screen.write(24, 3, "[Up/Down]", screen.border());
  screen.write(24, 32, "[Space]", screen.border());
  screen.write(24, 58, "[Enter]", screen.border());
  screen.write(19, 3, "Number and Name of Menu Position:", screen.other());
  screen.write(19, 40, "Password Protection Status:", screen.other());
  int current = 1;
  for (;;) {
    // The callback captures current by reference and so shows the number as the last key left it.
    const platform::Key key = readKeyShowing(shell, [&] { showPosition(shell, screen, current); });
    if (key.isExtended() && key.scan() == scan::UP) {
      // Positions count from 1 and form a ring: Up from 1 goes to the last, Down from the last to
      // 1.
      current = current == 1 ? POSITION_COUNT : current - 1;
    } else if (key.isExtended() && key.scan() == scan::DOWN) {
      current = current == POSITION_COUNT ? 1 : current + 1;
    } else if (key.is(' ')) {
      std::string& mark = shell.positions[static_cast<std::size_t>(current)].protectionMark;
      mark = mark == "#" ? "" : "#";
    } else if (key.is(platform::ascii::ENTER)) {
      screen.blankRows(19, 22);
      // The menu's own hint is shorter and would leave the end of this one standing.
      screen.blankRow(24);
      return;
    }
  }
}

}  // namespace orb
