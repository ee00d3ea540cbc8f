// Memory a program has freed goes back to the machine.
#pragma once

namespace platform {

// Hands the free memory of the program's heap back, so that a large
// working area used once (a password hash) does not stay resident.
void returnFreeMemory();

}  // namespace platform
