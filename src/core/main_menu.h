// The main menu: 34 positions in two columns, pointer, clock, command line,
// mouse and the screen blanker.
#pragma once

#include "core/place.h"

namespace orb {

// Draws the menu, pointer on position 1, and runs the command loop until a
// command leaves it.
Next redrawMainMenu(Shell& shell);

}  // namespace orb
