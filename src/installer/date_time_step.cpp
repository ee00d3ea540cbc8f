/*
 * Asks for the date format and then the time format, and stores the code of each answer in the
 * shared state. Each answer is stored as soon as it is given, but the step counts as done only
 * after both. On a first-time run it leads on to the file installation, otherwise back to the
 * menu.
 */
#include "installer/date_time_step.h"

#include <optional>
#include <string>

#include "installer/installer_screen.h"

namespace orbinst {
namespace {

struct Answer {
  char letter;
  const char* code;
};

// Asks the question on two rows until one of the two letters comes; nothing
// on Esc.
std::optional<const char*> ask(platform::Pc& pc, int row, const char* question,
                               const char* choices, Answer first, Answer second) {
  // A wrong key rings and writes both rows again. The choices are written last, so that the
  // accepted letter is echoed right behind them.
  for (;;) {
    writeAt(pc, row, 10, question);
    writeAt(pc, row + 2, 10, choices);
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) return std::nullopt;
    const char c = upperOf(key);
    for (const Answer& answer : {first, second}) {
      if (c == answer.letter) {
        write(pc, std::string(1, answer.letter));
        // The codes are string literals, so the pointer stays valid after the Answer copies are
        // gone. For example, the key "e" is raised to 'E' and yields "EUROPE".
        return answer.code;
      }
    }
    bell(pc);
  }
}

}  // namespace

Place chooseDateTimeFormat(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 10, "DATE/TIME FORMAT INSTALLATION");
  writeAt(pc, 4, 10, "You have the choice of formats for the date and time display");
  writeAt(pc, 5, 10, "on the main menu screen of the Orbisel.");
  writeAt(pc, 6, 10, "For the time format you can choose between the English style");
  writeAt(pc, 7, 10, "(AM/PM format), or the Military style (24 hour clock).");
  writeAt(pc, 8, 10, "For the date format you have the choice of American (Month/");
  writeAt(pc, 9, 10, "Day/Year), or the European style (Day/Month/Year).");
  writeAt(pc, 10, 10, "These formats can later be changed from within the Orbisel.");
  writeAt(pc, 12, 10, "Type the letter of your choice. [Esc]-Abort.");

  const auto date = ask(pc, 14, "What date format do you want:",
                        "[E]uropean (DD/MM/YY) or [A]merican (MM/DD/YY)?", {'E', "EUROPE"},
                        {'A', "AMERICA"});
  // Esc at the first question leaves both formats and the mark as they were.
  if (!date) return Place::MENU;
  state.dateFormat = *date;

  const auto time = ask(pc, 18, "What time format do you want?",
                        "24 [H]our clock or AM/PM [F]ormat?", {'H', "24HOUR"}, {'F', "AM/PM"});
  if (!time) return Place::MENU;  // the date format stays recorded
  state.timeFormat = *time;

  state.marks[3] = true;
  return state.firstTime ? Place::INSTALL_FILES : Place::MENU;
}

}  // namespace orbinst
