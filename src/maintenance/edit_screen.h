// The edit screen: positions and their submenus created, changed, removed.
#pragma once

#include "core/place.h"

namespace orb {

// On the given position (the main menu's selected one); ends in the main
// menu, directly or through the setup save.
Next openEditScreen(Shell& shell, int position);

}  // namespace orb
