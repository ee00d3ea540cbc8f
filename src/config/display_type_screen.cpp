/*
 * Lets the user pick the display type by number and stores its code in the settings. Esc leaves
 * the old type in place, and both ways out lead back to the redraw of the configuration screen.
 */
#include "config/settings_screens.h"
#include "config/work_area.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

struct DisplayChoice {
  int row;
  const char* name;
  const char* code;
};
// The position in this table is the number the user types, so the order here, the printed digits
// and the '1' to '5' test must change together. The colour screen chooses its stored colour group
// by these codes.
constexpr DisplayChoice CHOICES[] = {
    {10, "Default    Monitor   (Orbisel selects appropriate colors)", "DFT"},
    {12, "IBM Monochrome & Compatibles / Graphic card w/ B&W Monitors", "MDA"},
    {14, "IBM     Color     Graphics     Card     &       Compatibles", "CGA"},
    {16, "Hercules  Monochrome  Graphics  Adapter    &    Compatibles", "HGC"},
    {18, "IBM Enhanced Graphics Adapter or  PS / 2  VGA & Compatibles", "EGA"},
};

}  // namespace

Next displayTypeScreen(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(7, 24);
  screen.write(7, 8, "Select one of the following Display types by typing its number:", screen.other());
  drawLines(screen, {8, 23});
  char digit = '1';
  for (const DisplayChoice& choice : CHOICES) {
    screen.write(choice.row, 9, std::string(1, digit++), screen.border());
    screen.write(choice.row, 10, std::string(") ") + choice.name, screen.norm());
  }
  screen.write(24, 22, "[Esc] - Cancel / Configuration Menu", screen.other());
  // Written over the start of the line above to give the key name its own colour.
  screen.write(24, 22, "[Esc]", screen.border());
  for (;;) {
    const platform::Key key = shell.pc.keyboard.read();
    if (key.is(platform::ascii::ESC)) return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    // The digit becomes an index: '3' - '1' = 2 selects "CGA". The range test keeps the index
    // inside the table.
    if (key.text().size() == 1 && key.ch() >= '1' && key.ch() <= '5') {
      // The colours of the new type are chosen at the next start.
      shell.settings.displayType = CHOICES[key.ch() - '1'].code;
      return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    }
    // Any other key sounds the alert and waits again, with the setting unchanged.
    alertSound(shell);
  }
}

}  // namespace orb
