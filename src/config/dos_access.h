// The temporary exit to the command interpreter.
#pragma once

#include "core/place.h"

namespace orb {

Next accessDos(Shell& shell);

}  // namespace orb
