/*
 * Draws the configuration screen and turns a key into the next step. A full draw clears the
 * screen, writes the title and goes on into the redraw, which is also the way back from a settings
 * screen. The redraw loops until a key picks an option or Esc. Some options run their screen from
 * here and hand on its result, while Password Services and the run-time directory are returned as
 * places for the caller to go to.
 */
#include "config/configuration_screen.h"

#include <cctype>
#include <utility>

#include "config/settings_screens.h"
#include "config/work_area.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

using platform::Key;

// The option letters over the gaps of the option line.
constexpr std::pair<int, const char*> OPTION_LETTERS[] = {
    {3, "P"}, {21, "D"}, {29, "T"}, {37, "M"}, {47, "C"}, {55, "B"}, {63, "I"}, {74, "S"}};

void drawOptionLine(Shell& shell, ScreenWriter& screen) {
  shell.pc.console.showCursor(false);
  screen.write(7, 3,
               " assword Service   ate     ime     onitor    olor    eep   D rectory    ave",
               screen.norm());
  for (const auto& [column, letter] : OPTION_LETTERS) screen.write(7, column, letter, screen.border());
}

// Rows 4 and 5: names in the norm colours, values in the high colours, each
// piece right after the previous one.
void drawStatusRows(Shell& shell, ScreenWriter& screen) {
  const ShellSettings& s = shell.settings;
  // Writes at the cursor, so each row needs its locate() first.
  auto piece = [&](const char* name, const std::string& value) {
    screen.write(name, screen.norm());
    screen.write(value, screen.high());
  };
  screen.console().locate(4, 3);
  piece("Display Type: ", s.displayType);
  piece(" Mouse: ", s.mouseType);
  piece(" Run Time Directory: ", s.runDirectory);

  screen.console().locate(5, 3);
  const platform::DosVersion v = shell.dosVersion;
  // The version must stay four characters wide, as in "3.30": from column 3, 5 + 4 + 22 characters
  // put the status at column 34.
  piece("DOS: ", std::string(1, static_cast<char>('0' + v.major % 10)) + "." + formatNumber(v.minor, 2));
  // The status lands on column 34, where Password Services rewrite it.
  piece(" Password Protection: ", shell.password.protectionStatus);
  // The trailing blanks cover the longer "AMERICA" and "24HOUR".
  piece(" Date Format: ", s.dateFormat + (s.dateFormat == "EUROPE" ? " " : ""));
  piece(" Time Format: ", s.timeFormat + (s.timeFormat == "AM/PM" ? " " : ""));
}

}  // namespace

// The title on row 2 is written only here; the redraw blanks rows 4 to 5 and 7 to 24 and leaves it
// standing.
Next showConfigurationScreen(Shell& shell) {
  if (shell.mousePresent) hideMousePointer(shell);
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.clear();
  screen.write(2, 19, "*** ORBISEL CONFIGURATION SCREEN ***", screen.border());
  return redrawConfigurationScreen(shell);
}

Next redrawConfigurationScreen(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(4, 5);
  screen.blankRows(7, 24);
  // Drawn after the blanking, because 8 and 23 lie within the blanked rows.
  screen.frame({1, 3, 6, 8, 23, 25});
  for (;;) {
    drawOptionLine(shell, screen);
    screen.write(24, 3, "Select option by pressing appropriate letter. [Esc]-Main Menu.", screen.other());
    screen.write(24, 49, "[Esc]", screen.border());
    const Key key = readKeyShowing(shell, [&] { drawStatusRows(shell, screen); });
    // Leaving goes through the save question, which leads to the main menu either way.
    if (key.is(platform::ascii::ESC)) return configurationSaveQuestion(shell);
    // Keys whose text is not one character, such as the arrows, match no option.
    if (key.text().size() != 1) continue;
    switch (std::toupper(key.ch())) {
      case 'P': return Next::to(Place::PASSWORD_SERVICES);
      case 'D': return dateFormatScreen(shell);
      case 'T': return timeFormatScreen(shell);
      case 'M': return displayTypeScreen(shell);
      case 'C': return colorScreen(shell);
      case 'B': return soundScreen(shell);
      case 'I': return Next::to(Place::SET_RUN_TIME_DIRECTORY);
      case 'S': return saveConfiguration(shell);
      default: break;  // only the option line again
    }
  }
}

}  // namespace orb
