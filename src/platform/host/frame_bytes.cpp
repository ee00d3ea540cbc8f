#include "platform/host/frame_bytes.h"

#include <algorithm>
#include <iterator>

namespace platform::host {
namespace {

constexpr char ESC = '\x1b';
constexpr char SHIFT_IN = '\x0f';
constexpr char SHIFT_OUT = '\x0e';
constexpr std::string_view ASCII_CHARSET = "\x1b(B";

bool isParameter(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// The start of the setting ESC [ params m that ends at end, or npos.
std::size_t settingEndingAt(std::string_view frame, std::size_t end) {
  if (end == 0 || frame[end - 1] != 'm') return std::string_view::npos;
  std::size_t i = end - 1;
  while (i > 0 && isParameter(frame[i - 1])) --i;
  if (i < 2 || frame[i - 1] != '[' || frame[i - 2] != ESC) return std::string_view::npos;
  return i - 2;
}

// Calls each(value) for every parameter of "a;b;c", empty ones included.
template <typename Each>
void forEachParameter(std::string_view text, Each each) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(';', start);
    each(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// The parameters are digits only; a long run counts as a number no colour has.
int numberOf(std::string_view text) {
  if (text.size() > 6) return 1000000;
  int n = 0;
  for (char c : text) n = n * 10 + (c - '0');
  return n;
}

bool isFore(int n) { return (n >= 30 && n <= 37) || n == 39 || (n >= 90 && n <= 97); }
bool isBack(int n) { return (n >= 40 && n <= 47) || n == 49 || (n >= 100 && n <= 107); }

// Control sequences that move the cursor, erase, insert or delete, or show
// and hide the cursor: none of them changes the colours.
bool leavesColors(std::string_view parameters, char final) {
  if (parameters == "?25") return final == 'h' || final == 'l';
  if (!parameters.empty() && !isParameter(parameters[0])) return false;
  for (char c : parameters)
    if (!isParameter(c)) return false;
  switch (final) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G': case 'H':
    case 'J': case 'K': case 'L': case 'M': case 'P': case 'X': case '@': case 'd':
    case 'f': case 'r':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::size_t trailingResetStart(std::string_view frame) {
  // A frame that switched charsets needs its way back.
  if (frame.find("\x1b(0") != std::string_view::npos || frame.find(SHIFT_OUT) != std::string_view::npos)
    return frame.size();
  std::size_t start = frame.size();
  while (start > 0) {
    if (frame[start - 1] == SHIFT_IN) {
      --start;
      continue;
    }
    if (frame.substr(0, start).ends_with(ASCII_CHARSET)) {
      start -= ASCII_CHARSET.size();
      continue;
    }
    const std::size_t setting = settingEndingAt(frame, start);
    if (setting == std::string_view::npos) break;
    start = setting;
  }
  return start;
}

std::string ColorSettingFilter::filter(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != ESC) {
      const std::size_t next = std::min(bytes.find(ESC, i), bytes.size());
      out.append(bytes.substr(i, next - i));
      i = next;
      continue;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      forget();  // another escape: charset, cursor save and restore, reset
      out += bytes[i++];
      continue;
    }
    // ESC [ parameters (and private markers) final
    std::size_t end = i + 2;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
           static_cast<unsigned char>(bytes[end]) <= 0x3F)
      ++end;
    if (end >= bytes.size()) {
      forget();
      out.append(bytes.substr(i));
      break;
    }
    const std::string_view parameters = bytes.substr(i + 2, end - i - 2);
    const char final = bytes[end];
    const std::string_view sequence = bytes.substr(i, end + 1 - i);
    i = end + 1;
    if (final != 'm') {
      if (!leavesColors(parameters, final)) forget();
      out.append(sequence);
      continue;
    }
    bool known = true;
    for (char c : parameters)
      if (!isParameter(c)) known = false;
    if (!known) {
      forget();
      out.append(sequence);
      continue;
    }
    // Each parameter is a view of the bytes: a frame has a setting at every
    // change of colours, and none of them needs a string of its own.
    std::string_view values[16];
    std::size_t count = 0;
    bool many = false;
    forEachParameter(parameters, [&](std::string_view value) {
      if (count < std::size(values)) {
        values[count++] = value;
      } else {
        many = true;
      }
    });
    if (many) {
      forget();
      out.append(sequence);
      continue;
    }
    std::optional<std::string> fore = fore_;
    std::optional<std::string> back = back_;
    bool colorsOnly = true;  // nothing but colours, each one followed
    bool unchanged = true;   // each colour set was known and is the same
    auto set = [&unchanged](std::optional<std::string>& colour, std::string_view value) {
      if (!colour || *colour != value) {
        unchanged = false;
        colour = std::string(value);
      }
    };
    for (std::size_t k = 0; k < count; ++k) {
      const int n = numberOf(values[k]);
      if (n == 0) {
        fore = "39", back = "49";
        colorsOnly = false;
      } else if (isFore(n)) {
        set(fore, values[k]);
      } else if (isBack(n)) {
        set(back, values[k]);
      } else if ((n == 38 || n == 48) && k + 2 < count && values[k + 1] == "5") {
        set(n == 38 ? fore : back, std::string(values[k]) + ";5;" + std::string(values[k + 2]));
        k += 2;
      } else if (n == 38 || n == 48) {
        fore.reset(), back.reset();  // a colour form not followed here
        colorsOnly = false;
        break;
      } else {
        colorsOnly = false;  // bold, blink and the like leave the colours
      }
    }
    fore_ = fore, back_ = back;
    if (colorsOnly && unchanged) continue;
    out.append(sequence);
  }
  return out;
}

}  // namespace platform::host
