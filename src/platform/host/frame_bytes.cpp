#include "platform/host/frame_bytes.h"

namespace platform::host {
namespace {

constexpr char ESC = '\x1b';
constexpr char SHIFT_IN = '\x0f';

bool isParameter(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// The start of the setting ESC [ params m that ends at end, or npos.
std::size_t settingEndingAt(std::string_view frame, std::size_t end) {
  if (end == 0 || frame[end - 1] != 'm') return std::string_view::npos;
  std::size_t i = end - 1;
  while (i > 0 && isParameter(frame[i - 1])) --i;
  if (i < 2 || frame[i - 1] != '[' || frame[i - 2] != ESC) return std::string_view::npos;
  return i - 2;
}

}  // namespace

std::size_t trailingResetStart(std::string_view frame) {
  std::size_t start = frame.size();
  while (start > 0) {
    if (frame[start - 1] == SHIFT_IN) {
      --start;
      continue;
    }
    const std::size_t setting = settingEndingAt(frame, start);
    if (setting == std::string_view::npos) break;
    start = setting;
  }
  return start;
}

}  // namespace platform::host
