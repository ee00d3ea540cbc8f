// The help screen: the keys and mouse actions of the main menu and the
// screen blanking.
#pragma once

#include "core/place.h"

namespace orb {

// Any key returns to the main menu; the key is used up.
Next showHelpScreen(Shell& shell);

}  // namespace orb
