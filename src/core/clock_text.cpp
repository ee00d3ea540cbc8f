/*
 * Builds the clock texts by cutting the DOS date and time strings at fixed character positions.
 */
#include "core/clock_text.h"

namespace orb {

std::optional<std::string> clockDateText(const platform::DateTime& now, std::string_view format) {
  const std::string date = now.dosDate();  // MM-DD-YYYY
  if (format == "AMERICA") return date;
  // 03-15-1990 is cut into 03-, 15- and 1990 and gives 15-03-1990; each dash travels with the part
  // before it.
  if (format == "EUROPE") return date.substr(3, 3) + date.substr(0, 3) + date.substr(6);
  return std::nullopt;
}

std::optional<std::string> clockTimeText(const platform::DateTime& now, std::string_view format) {
  const std::string time = now.dosTime();  // HH:MM:SS
  if (format == "24HOUR") return time;
  if (format != "AM/PM") return std::nullopt;
  if (now.hour < 12) return time + " AM";
  // 13:05:09 gives " 1:05:09 PM".
  return " " + std::to_string(now.hour - 12) + time.substr(2) + " PM";
}

}  // namespace orb
