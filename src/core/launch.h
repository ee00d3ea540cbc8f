// The launch of a position through orbrun.bat and the keyboard buffer, and
// the two dialogues other screens call: the password prompt and the save
// question.
#pragma once

#include <optional>

#include "core/place.h"

namespace orb {

Next launchPosition(Shell& shell, int position);
Next launchEntry(Shell& shell, const LaunchRequest& request);

// nullopt when the correct password was typed; otherwise where to go
// instead: the main menu on Esc, the lock-out after the third wrong entry.
std::optional<Next> askPassword(Shell& shell);
// nullopt after Save or Ignore; the main menu after Return.
std::optional<Next> askSaveChanges(Shell& shell);

}  // namespace orb
