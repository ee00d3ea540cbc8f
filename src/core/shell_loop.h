// The screen loop: runs each screen and goes where it returns; the error
// trap is this loop's handler of the platform's run-time errors.
#pragma once

#include "core/shell_state.h"

namespace orb {

// Runs the shell from its start-up to its end; returns the exit status.
int runShell(Shell& shell);

}  // namespace orb
