// The options of the password maintenance menu, each ending where the menu
// is drawn again.
#pragma once

#include "core/shell_state.h"

namespace orb {

enum class MaintenanceItem { ACTIVATE, DEACTIVATE, CHANGE, REVIEW, SELECTIVE };

// The item's text again at its place, in the high colours.
void highlightItem(Shell& shell, MaintenanceItem item);

void activateProtection(Shell& shell);
void deactivateProtection(Shell& shell);
void changePassword(Shell& shell);
void reviewViolationLog(Shell& shell);
void selectiveProtection(Shell& shell);

}  // namespace orb
