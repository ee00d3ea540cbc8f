// Password Services: activate, deactivate, change, the violation log review
// and the choice of protected positions.
#pragma once

#include "core/place.h"

namespace orb {

// After the clearance; leaves only by Esc, to the configuration screen.
Next passwordMaintenanceMenu(Shell& shell);

}  // namespace orb
