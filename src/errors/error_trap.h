// The shell's one trap for run-time errors: the alert, a message on row 24,
// a key, and the place to resume, chosen by the error number and the two
// flags screens set while they run.
#pragma once

#include "core/place.h"
#include "platform/dos_error.h"

namespace orb {

Next errorTrap(Shell& shell, const platform::DosError& error);

struct TrapMessage {
  std::string text;
  int column = 3;
  Place resume = Place::MAIN_MENU;
};
// The message and resume place of an error outside the run-time directory
// check.
TrapMessage trapMessage(const platform::DosError& error, bool printOutActive);

// The trap's alert and message on row 24 for an error a screen goes on
// after (the lock-out stays, whatever its log write did): a key, row 24
// blanked.
void showErrorMessage(Shell& shell, const platform::DosError& error);

}  // namespace orb
