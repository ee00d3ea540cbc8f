// What the environment says about the terminal a program runs in: whether
// its type can be the machine's screen, whether it shows UTF-8, whether the
// user has asked for no colours (NO_COLOR).
#pragma once

#include <optional>
#include <string>

namespace platform::host {

// Why the terminal named by TERM cannot be the machine's screen (it is not
// set, has no description here, or cannot place the cursor), as one line;
// nothing when it can.
std::optional<std::string> terminalProblem();

// Puts the locale's character type in force and tells whether it is UTF-8.
// A UTF-8 locale that the environment names but this system lacks still
// means a UTF-8 terminal. Only the character type is touched, so numbers
// keep their C form.
bool useLocaleCharacters();

// NO_COLOR is set to something: draw without colours.
bool coloursRefused();

}  // namespace platform::host
