// The save of the whole setup: ORB.DAT, the submenu files that lost their
// position, and the submenu being edited.
#pragma once

#include "core/place.h"

namespace orb {

// Ends in the main menu.
Next saveNewSetup(Shell& shell);

}  // namespace orb
