/*
 * Formats a date and a time as zero-padded text; the remainders keep large values within their
 * digits, so year 12026 gives 2026.
 */
#include <cstdio>

#include "platform/devices.h"

namespace platform {

std::string DateTime::dosDate() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month % 100, day % 100, year % 10000);
  return text;
}

std::string DateTime::dosTime() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 100, minute % 100, second % 100);
  return text;
}

}  // namespace platform
