// The configuration screen, its run-time directory option and its key
// dispatch to the settings screens and Password Services.
#pragma once

#include "core/place.h"

namespace orb {

Next showConfigurationScreen(Shell& shell);
Next redrawConfigurationScreen(Shell& shell);
Next setRunTimeDirectory(Shell& shell);

}  // namespace orb
