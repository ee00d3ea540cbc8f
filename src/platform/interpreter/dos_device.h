// The character devices DOS finds in every directory, under any extension:
// NUL, CON, and the printer as PRN or LPT1.
#pragma once

#include <optional>
#include <string_view>

namespace platform::interpreter {

enum class DosDevice { NUL, CON, PRN };

// The device a DOS path names ("NUL", "C:\SUB\nul.txt", "LPT1:"), if any.
std::optional<DosDevice> deviceNamed(std::string_view dosPath);

}  // namespace platform::interpreter
