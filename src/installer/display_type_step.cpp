/*
 * Lists the display types, takes one by its number and then asks for confirmation. The table
 * supplies both the names on the screen and the code put into the state. Confirming marks the step
 * and leads on to the date and time step on a first-time run, or to the menu otherwise.
 */
#include "installer/display_type_step.h"

#include <array>
#include <string>

#include "installer/installer_screen.h"

namespace orbinst {
namespace {

struct DisplayChoice {
  const char* code;
  const char* name;
};

// Keys "1" to "5" in order.
constexpr std::array<DisplayChoice, 5> DISPLAY_CHOICES{{
    {"DFT", "Default Monitor"},
    {"MDA", "IBM Monochrome & Compatible/B&W Monitors"},
    {"CGA", "IBM Color/Graphics & Compatible"},
    {"HGC", "Hercules & Compatible"},
    {"EGA", "IBM Enhanced Graphics Adapter or PS/2 VGA & Compatible"},
}};

}  // namespace

Place chooseDisplayType(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 10, "Monitor Installation");
  writeAt(pc, 4, 10, "You can choose among the monitor types listed below.");
  writeAt(pc, 5, 10, "You can always come back to this installation, if the");
  writeAt(pc, 6, 10, "program will not operate properly.");
  writeAt(pc, 8, 10, "MONITOR TYPE");
  // Five entries fill rows 9 to 13, above the prompt on row 15. A longer table also needs the key
  // range below widened.
  for (std::size_t i = 0; i < DISPLAY_CHOICES.size(); ++i)
    writeAt(pc, 9 + static_cast<int>(i), 10,
            "[" + std::to_string(i + 1) + "] " + DISPLAY_CHOICES[i].name);
  writeAt(pc, 15, 10, "Type the number corresponding to you choice. [Esc] to cancel.");
  writeAt(pc, 17, 10, "Choice: ");

  const DisplayChoice* chosen = nullptr;
  while (!chosen) {
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) return Place::MENU;
    const char c = upperOf(key);
    if (c >= '1' && c <= '5') {
      // The range test keeps the index within the table: '3' - '1' is 2, which selects CGA.
      chosen = &DISPLAY_CHOICES[static_cast<std::size_t>(c - '1')];
    } else {
      bell(pc);
    }
  }
  // Recorded at once: a later Esc keeps it for step [4].
  state.displayType = chosen->code;
  writeAt(pc, 17, 10, std::string("You have selected ") + chosen->name + ".");
  writeAt(pc, 19, 10, "[C]ontinue or [R]edo ? [Esc] to cancel.");

  for (;;) {
    const platform::Key key = waitForKey(pc);
    if (isEsc(key)) return Place::MENU;
    switch (upperOf(key)) {
      case 'C':
        state.marks[2] = true;
        return state.firstTime ? Place::DATE_TIME_FORMAT : Place::MENU;
      // Returning its own place makes the installer loop run this step again from a cleared
      // screen. The code already recorded stays until another choice replaces it.
      case 'R': return Place::DISPLAY_TYPE;
      default: bell(pc);
    }
  }
}

}  // namespace orbinst
