// The date and the time of the main menu's clock in the configured formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace orb {

// "AMERICA" MM-DD-YYYY, "EUROPE" DD-MM-YYYY; nullopt for any other format,
// which leaves the last date written on the screen.
std::optional<std::string> clockDateText(const platform::DateTime& now, std::string_view format);

// "24HOUR" HH:MM:SS; "AM/PM" HH:MM:SS AM before noon, otherwise the hour
// minus 12 as a number is written (a leading blank, no leading zero), the
// rest of the time and " PM". nullopt for any other format.
std::optional<std::string> clockTimeText(const platform::DateTime& now, std::string_view format);

}  // namespace orb
