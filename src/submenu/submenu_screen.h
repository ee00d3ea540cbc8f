// The submenu window of a main-menu position: five entries to start.
#pragma once

#include "core/place.h"

namespace orb {

// Ends in the main menu or in the launch of the chosen entry.
Next showSubmenuScreen(Shell& shell, int position);

}  // namespace orb
