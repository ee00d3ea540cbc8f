/*
 * Runs the password menu as a loop: draw the items, read one key, carry out the option with that
 * letter, draw again. Activate and Deactivate share one routine and differ only in the data they
 * hand it. The options work on the shell's password state, and the menu keeps nothing of its own
 * between turns.
 */
#include "protection/password_maintenance.h"

#include <cctype>

#include "core/password_file.h"
#include "protection/password_maintenance_options.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

struct MenuItem {
  int row;
  char letter;
  const char* text;
};
// In the order of MaintenanceItem.
constexpr MenuItem ITEMS[] = {{9, 'A', "Activate  Password  Protection"},
                              {11, 'D', "Deactivate Password Protection"},
                              {13, 'C', "Change old/Enter new  Password"},
                              {15, 'R', "Review Access / Violations Log"},
                              {17, 'S', "Selective  Password Protection"}};
constexpr int ITEM_COLUMN = 25;

// The enum value is the index, so a new item needs the same place in both lists: CHANGE is 2 and
// finds row 13.
const MenuItem& itemOf(MaintenanceItem item) { return ITEMS[static_cast<int>(item)]; }

// Drawing every item in the normal colours also takes off the highlight the last option left. The
// first letters and [Esc] are laid over text already written, so they must come after it.
void drawMenu(ScreenWriter& screen) {
  screen.write(7, 3, "Select one of the following Password Maintenance Options, please...",
               screen.other());
  screen.write(24, 3, "Choose with first letter. [Esc] - Return to Configuration Menu.", screen.other());
  for (const MenuItem& item : ITEMS) screen.write(item.row, ITEM_COLUMN, item.text, screen.norm());
  // Column 29 follows from the line above: it starts at column 3 and has 26 characters before
  // [Esc]. Rewording it moves this column.
  screen.write(24, 29, "[Esc]", screen.border());
  for (const MenuItem& item : ITEMS)
    screen.write(item.row, ITEM_COLUMN, std::string(1, item.letter), screen.border());
}

// Activate and Deactivate: the new status, shown at once and stored with
// its flag letter; without a password only the message.
struct ProtectionChange {
  MaintenanceItem item;
  const char* status;
  char flagLetter;
  const char* noPasswordLine1;
  const char* noPasswordLine2;
};

void changeProtection(Shell& shell, const ProtectionChange& change) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  // Without a password neither the status nor the file changes. The key read here only holds the
  // message on the screen and is not taken as a menu choice.
  if (!shell.password.hasPassword()) {
    alertSound(shell);
    screen.write(19, 3, change.noPasswordLine1, screen.other());
    screen.write(21, 3, change.noPasswordLine2, screen.other());
    shell.pc.keyboard.read();
    screen.blankRows(19, 22);
    return;
  }
  highlightItem(shell, change.item);
  // Keeps the highlight in view for a second; the menu is redrawn as soon as the option returns.
  shell.pc.clock.sleepMs(1000);
  screen.blankRows(19, 22);
  // The save is handed only the shell, so the status and the letter must be in it before that
  // call.
  shell.password.protectionStatus = change.status;
  shell.password.flagLetter.assign(1, change.flagLetter);
  // Both statuses are three characters long, " ON" with a leading space, so either one fully
  // covers the other.
  screen.write(5, 34, shell.password.protectionStatus, screen.high());
  savePasswordFile(shell);
}

}  // namespace

void highlightItem(Shell& shell, MaintenanceItem item) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.write(itemOf(item).row, ITEM_COLUMN, itemOf(item).text, screen.high());
}

void activateProtection(Shell& shell) {
  changeProtection(shell, {MaintenanceItem::ACTIVATE, " ON", 'X',
                           "No Password has been specified. Do so now if you wish to activate password",
                           "protection. Press any key to continue."});
}

void deactivateProtection(Shell& shell) {
  changeProtection(shell, {MaintenanceItem::DEACTIVATE, "OFF", 'Y',
                           "No Password has been specified. Password Protection can thus not be",
                           "deactivated. Press any key to continue."});
}

Next passwordMaintenanceMenu(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  for (;;) {
    drawMenu(screen);
    shell.pc.console.showCursor(false);
    const platform::Key key = shell.pc.keyboard.read();
    if (key.is(platform::ascii::ESC)) return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    // An extended key carries two characters and is passed over, which leaves a single character
    // for the switch.
    if (key.text().size() != 1) continue;
    switch (std::toupper(key.ch())) {
      case 'A': activateProtection(shell); break;
      case 'D': deactivateProtection(shell); break;
      case 'C': changePassword(shell); break;
      case 'R': reviewViolationLog(shell); break;
      case 'S': selectiveProtection(shell); break;
      default: break;  // ignored
    }
  }
}

}  // namespace orb
