/*
 * Asks for one of two formats by letter and puts the matching value into the shell's settings in
 * memory. The date and time screens share one loop and differ in the setting they pass by
 * reference and in the constant that holds their texts, letters and values. Esc and an accepted
 * letter both lead back to the redraw of the configuration screen. Nothing here writes to disk.
 */
#include <cctype>
#include <string>

#include "config/settings_screens.h"
#include "config/work_area.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

// One of the two-way format choices.
struct FormatChoice {
  int column;  // of the option lines; the letters stand one column further
  const char* prompt;
  const char* firstLine;
  const char* secondLine;
  char firstLetter, secondLetter;
  // These strings are what clockDateText and clockTimeText compare with; a spelling changed here
  // alone would make them return nullopt.
  const char* firstValue;
  const char* secondValue;
};

constexpr FormatChoice DATE_FORMAT{27,  "Type letter for Date Format:", "[E] - European (DD/MM/YY)",
                                   "[A] - American (MM/DD/YY)", 'E', 'A', "EUROPE", "AMERICA"};
constexpr FormatChoice TIME_FORMAT{30,  "Type letter for Time Format:", "[H] - 24 Hour clock",
                                   "[F] - AM/PM Format", 'H', 'F', "24HOUR", "AM/PM"};

void drawChoice(Shell& shell, ScreenWriter& screen, const FormatChoice& c) {
  screen.write(12, c.column, c.firstLine, screen.norm());
  screen.write(14, c.column, c.secondLine, screen.norm());
  screen.write(24, 22, "[Esc] - Cancel / Configuration Menu", screen.other());
  // Written over the option line above, so that the letter inside the brackets gets the border
  // colour: the date option has '[' in column 27 and E in column 28.
  screen.write(12, c.column + 1, std::string(1, c.firstLetter), screen.border());
  screen.write(14, c.column + 1, std::string(1, c.secondLetter), screen.border());
  screen.write(24, 22, "[Esc]", screen.border());
  drawLines(screen, {8, 23});
  screen.write(7, 25, c.prompt, screen.other());
  shell.pc.console.showCursor(true);
}

// Sets the format to the value of the letter typed; Esc leaves it.
Next formatScreen(Shell& shell, std::string& format, const FormatChoice& c) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(7, 24);
  for (;;) {
    drawChoice(shell, screen, c);
    const platform::Key key = shell.pc.keyboard.read();
    if (key.is(platform::ascii::ESC)) return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    // A key whose text is not exactly one character becomes 0, which matches neither letter.
    // Upper-casing lets 'e' choose EUROPE.
    const int letter = key.text().size() == 1 ? std::toupper(key.ch()) : 0;
    if (letter == c.firstLetter || letter == c.secondLetter) {
      format = letter == c.firstLetter ? c.firstValue : c.secondValue;
      return Next::to(Place::REDRAW_CONFIGURATION_SCREEN);
    }
    alertSound(shell);
  }
}

}  // namespace

Next dateFormatScreen(Shell& shell) { return formatScreen(shell, shell.settings.dateFormat, DATE_FORMAT); }
Next timeFormatScreen(Shell& shell) { return formatScreen(shell, shell.settings.timeFormat, TIME_FORMAT); }

}  // namespace orb
