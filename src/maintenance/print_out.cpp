/*
 * Shows a two-row command line with the current page length below it and waits for a key: 1 and 2
 * choose the length, P hands it to printMenuItems(), Esc returns to the main menu, and other keys
 * are ignored. The flag set on entry is cleared here on Esc, and by printMenuItems() once the
 * printing is done.
 */
#include "maintenance/print_out.h"

#include "maintenance/print_menu_items.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

constexpr int FIRST_PAGE_LENGTH = 66;
constexpr int SECOND_PAGE_LENGTH = 72;

void showPageLength(ScreenWriter& screen, int pageLength) {
  // Both lengths have two digits, so a new one covers the old without blanking the row.
  screen.write(24, 3, "Current Page length: " + numberText(pageLength), screen.norm());
}

}  // namespace

Next printOutScreen(Shell& shell) {
  // The error trap comes back here after a printer fault while this is set.
  shell.printOutActive = true;
  if (shell.mousePresent) hideMousePointer(shell);
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(22, 24);
  int pageLength = SECOND_PAGE_LENGTH;
  screen.write(22, 3, "[1] - Set Page length to 66 lines        [2] - Set page Length to 72 lines",
               screen.other());
  screen.write(23, 3, "[P] - Print Menu Items & Parameters    [Esc] - Return to Main Menu",
               screen.other());
  showPageLength(screen, pageLength);
  // The keys are written again over the finished texts to recolour them, so the columns must
  // match: [2] stands 41 characters into a text that starts in column 3, hence 44.
  screen.write(22, 3, "[1]", screen.border());
  screen.write(22, 44, "[2]", screen.border());
  screen.write(23, 3, "[P]", screen.border());
  screen.write(23, 42, "[Esc]", screen.border());
  for (;;) {
    const platform::Key key = shell.pc.keyboard.read();
    if (key.is(platform::ascii::ESC)) {
      shell.printOutActive = false;
      return Next::to(Place::MAIN_MENU);
    }
    if (key.is('1')) {
      pageLength = FIRST_PAGE_LENGTH;
      showPageLength(screen, pageLength);
    } else if (key.is('2')) {
      pageLength = SECOND_PAGE_LENGTH;
      showPageLength(screen, pageLength);
    } else if (key.is('P') || key.is('p')) {
      return printMenuItems(shell, pageLength);
    }
  }
}

}  // namespace orb
