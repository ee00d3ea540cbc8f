// pwlog.orb: one dated line for every refused password entry and every
// password change.
#pragma once

#include <string>

#include "core/shell_state.h"

namespace orb {

constexpr const char* UNAUTHORIZED_ACCESS = "Unauthorized Access Attempted on ";
constexpr const char* UNAUTHORIZED_MAINTENANCE = "Unauthorized Password Maintenance Attempted on ";
constexpr const char* PASSWORD_CHANGE = "Password Change / Entry occured on ";

// The event text, MM-DD-YYYY, " at ", HH:MM:SS and "." (the configured date
// and time formats do not apply), CR LF; read-only and hidden between
// appends.
void appendViolationEntry(Shell& shell, const std::string& eventText);

}  // namespace orb
