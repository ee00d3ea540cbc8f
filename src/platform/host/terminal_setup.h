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

// Whether the locale the environment names shows UTF-8: told by its name
// where it can be (a UTF-8 locale this system lacks still means a UTF-8
// terminal), else by the character set this system gives it. The program
// keeps the C character type.
bool localeShowsUtf8();

// NO_COLOR is set to something: draw without colours.
bool coloursRefused();

}  // namespace platform::host
