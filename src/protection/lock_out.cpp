#include "protection/lock_out.h"

#include "core/password_file.h"
#include "errors/error_trap.h"
#include "protection/password_entry.h"
#include "protection/violation_log.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {

namespace {

// A log the disk refuses shows its message; the guesser's turn is over all
// the same.
void logViolation(Shell& shell, const std::string& eventText) {
  try {
    appendViolationEntry(shell, eventText);
  } catch (const platform::DosError& error) {
    showErrorMessage(shell, error);
  }
}

}  // namespace

Next lockOut(Shell& shell) {
  // Locked first: the log write may fail.
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.console().setColors(screen.border());
  screen.console().cls();
  const ColorScheme& c = shell.settings.activeColors;
  // The other colours with the blink bit set.
  writeLargeText(shell.pc, 0, 10, 5, platform::Colors{static_cast<std::uint8_t>(c.otherFore & 15),
                                                      static_cast<std::uint8_t>(c.otherBack & 15), true},
                 "UNAUTHORIZED ACCESS");
  screen.write(23, 5, "System is locked. Do NOT attempt any further action. System is locked.",
               screen.norm());
  screen.console().showCursor(false);
  logViolation(shell, UNAUTHORIZED_ACCESS);
  return Next::to(Place::LOCKED_OUT);
}

std::optional<Next> clearPasswordServices(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  int failures = 0;
  for (;;) {
    screen.blankRows(7, 24);
    for (int r : {8, 18, 23}) screen.write(r, 3, std::string(76, '\xC4'), screen.border());
    if (!shell.password.hasPassword()) return std::nullopt;

    drawPasswordPrompt(shell, 19, 32, 30, 50);
    screen.write(21, 3,
                 "Present Password needed for clearance to Password Services. Please Enter.",
                 screen.other());
    shell.pc.console.showCursor(false);
    const std::string entry = *readPasswordEntry(shell, 19, 44, EscKey::COUNTS);
    if (passwordMatches(shell.password, entry)) {
      shell.password.knownPassword = entry;
      screen.blankRows(19, 21);
      return std::nullopt;
    }
    if (++failures == 2) return lockOut(shell);
    alertSound(shell);
    screen.blankRow(21);
    screen.write(21, 3, "Incorrect Password was entered for clearance. Any key to return.",
                 screen.high());
    shell.pc.keyboard.read();
    // Through the trap this would leave the clearance and start its count
    // anew: one more guess for every refused write.
    logViolation(shell, UNAUTHORIZED_MAINTENANCE);
    screen.blankRow(21);
  }
}

}  // namespace orb
