// The lock-out after repeated wrong passwords, and the clearance that guards
// Password Services.
#pragma once

#include <optional>

#include "core/place.h"

namespace orb {

// Logs the access, draws the lock screen; the loop then halts for good.
Next lockOut(Shell& shell);

// nullopt once the password was entered correctly or when none exists;
// otherwise the lock-out.
std::optional<Next> clearPasswordServices(Shell& shell);

}  // namespace orb
