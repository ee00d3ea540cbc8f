// The print-out of every position, submenu entry and setting.
#pragma once

#include "core/place.h"

namespace orb {

// The small command line on rows 22 to 24; [P] prints.
Next printOutScreen(Shell& shell);

}  // namespace orb
