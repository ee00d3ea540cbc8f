/*
 * Draws the help page once, waits for a key and returns to the main menu. The key table fills the
 * left side, and the frame, headings and blanking note are written around it at fixed rows and
 * columns. Nothing here measures or wraps a text, so a changed wording has to be fitted by hand.
 */
#include "help/help_screen.h"

#include "core/menu_model.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

struct HelpLine {
  int row;
  const char* key;
  const char* meaning;
};

// Each key text is padded with dots to 20 characters: from column 3 it ends at 22, and the meaning
// follows at 23. On rows 6 to 12 the note box begins at column 48, which leaves a meaning 25
// characters; the longest there has 24.
constexpr HelpLine LINES[] = {
    {5, "Direction Keys......", "select desired menu item (or type corresponding number)"},
    {6, "Enter Key...........", "execute selected program"},
    {7, "F1 ,H...............", "activate this screen"},
    {8, "F2 ,L...............", "toggle Log Remark on/off"},
    {9, "F3 ,C...............", "configure Orbisel"},
    {10, "F4 ,M...............", "move menu items"},
    {11, "F5 ,D...............", "access DOS temporarily"},
    {12, "F6 ,W...............", "swap menu items"},
    {13, "F7 ,P...............", "print a summary of all menu items and parameters"},
    {14, "F9 ,E...............", "edit program information"},
    {15, "Mouse...............", "diamond shaped pointer selects menu positions & commands"},
    {16, "Left Button.........", "Run Program / Execute Command  "},
    {17, "Right Button........", "Edit Program Information"},
};

}  // namespace

Next showHelpScreen(Shell& shell) {
  if (shell.mousePresent) hideMousePointer(shell);
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.console().showCursor(false);
  screen.clear();
  screen.write(2, 26, "*** ORBISEL HELP SCREEN ***", screen.border());
  screen.frame({1, 25});
  // The box of the blanking note, joined to the frame on the right.
  screen.write(6, 48, "\xDA" + std::string(30, '\xC4'), screen.border());
  screen.write(6, 79, "\xB4", screen.border());
  for (int r = 7; r <= 11; ++r) {
    screen.write(r, 48, "\xB3", screen.border());
    screen.write(r, 79, "\xB3", screen.border());
  }
  screen.write(12, 48, "\xC0" + std::string(30, '\xC4'), screen.border());
  screen.write(12, 79, "\xB4", screen.border());

  screen.write(3, 3, std::string("The Orbisel - Version ") + VERSION_TEXT, screen.other());
  screen.write("   Copyright (C) The Orbisel Team", screen.other());
  screen.write(4, 3, "The following Keys are used to control the Orbisel Main Menu:", screen.border());
  for (const HelpLine& line : LINES) {
    screen.write(line.row, 3, line.key, screen.other());
    screen.write(line.row, 23, line.meaning, screen.norm());
  }
  // Row 9 continues the sentence of row 8 in two colours: the key name takes columns 50 to 56, the
  // rest starts at 59.
  screen.write(9, 50, "[Alt-S]", screen.other());
  screen.write(7, 50, "Screen Blanking Feature:", screen.border());
  screen.write(8, 50, "No key pressed for 5 min or", screen.norm());
  screen.write(9, 59, "blanks Screen to", screen.norm());
  screen.write(10, 50, "prevent Burn-In.", screen.norm());
  screen.write(11, 50, "Any Key to turn on again.", screen.norm());
  // The key is not looked at, so a command key listed on the page merely closes it.
  shell.pc.keyboard.read();
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
