// Moving a position onto another, and swapping two, with their submenu files.
#pragma once

#include "core/place.h"

namespace orb {

Next movePositions(Shell& shell);
Next swapPositions(Shell& shell);

}  // namespace orb
