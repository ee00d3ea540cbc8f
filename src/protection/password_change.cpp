#include <optional>
#include <string>

#include "core/password_file.h"
#include "protection/password_entry.h"
#include "protection/password_maintenance_options.h"
#include "protection/violation_log.h"
#include "screen/screen_writer.h"

namespace orb {
// The old password is not asked again: the clearance has proved it.
void changePassword(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  highlightItem(shell, MaintenanceItem::CHANGE);
  drawPasswordPrompt(shell, 19, 32, 30, 50);
  screen.blankRow(21);
  screen.write(21, 3, "Enter new Password using letters and numbers. Press [Escape] to cancel.",
               screen.other());
  const std::optional<std::string> entry =
      readPasswordEntry(shell, 19, 44, EscKey::CANCELS, EntryKeys::LETTERS_AND_DIGITS);
  if (!entry) return;  // the old password stays; nothing is logged

  appendViolationEntry(shell, PASSWORD_CHANGE);
  shell.password.knownPassword = *entry;
  screen.blankRows(19, 22);
  // Stored with the run's flag letter ("X" before any Activate or
  // Deactivate); the status shown stays as it is. The save also takes the
  // new verifier into memory, so the new password holds at once.
  savePasswordFile(shell);
}

}  // namespace orb
