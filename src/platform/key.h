// A key as the programs read it: one character, or two (character 0 and the
// scan code) for an extended key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Key {
 public:
  Key() = default;
  static Key character(std::uint8_t ch) { return Key(std::string(1, static_cast<char>(ch))); }
  static Key extended(std::uint8_t scan) {
    return Key(std::string{'\0', static_cast<char>(scan)});
  }
  static Key fromText(std::string text) { return Key(std::move(text)); }

  const std::string& text() const { return text_; }
  bool isExtended() const { return text_.size() == 2 && text_[0] == '\0'; }
  // The character of a one-character key (0 for an extended key).
  std::uint8_t ch() const { return text_.empty() ? 0 : static_cast<std::uint8_t>(text_[0]); }
  std::uint8_t scan() const { return isExtended() ? static_cast<std::uint8_t>(text_[1]) : 0; }
  bool is(std::uint8_t c) const { return text_.size() == 1 && ch() == c; }

  friend bool operator==(const Key&, const Key&) = default;

 private:
  explicit Key(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// Scan codes of the extended keys the programs use.
namespace scan {
constexpr std::uint8_t ALT_Q = 16, ALT_W = 17, ALT_E = 18, ALT_R = 19, ALT_T = 20, ALT_Y = 21,
                       ALT_U = 22, ALT_I = 23, ALT_O = 24, ALT_P = 25;
constexpr std::uint8_t ALT_A = 30, ALT_S = 31, ALT_D = 32, ALT_F = 33, ALT_G = 34, ALT_H = 35,
                       ALT_J = 36, ALT_K = 37, ALT_L = 38;
constexpr std::uint8_t ALT_Z = 44, ALT_X = 45, ALT_C = 46, ALT_V = 47, ALT_B = 48, ALT_N = 49,
                       ALT_M = 50;
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68;
constexpr std::uint8_t HOME = 71, UP = 72, PGUP = 73, LEFT = 75, RIGHT = 77, END = 79, DOWN = 80,
                       PGDN = 81, INS = 82, DEL = 83;
constexpr std::uint8_t CTRL_LEFT = 115, CTRL_RIGHT = 116;
}  // namespace scan

namespace ascii {
constexpr std::uint8_t BACKSPACE = 8, TAB = 9, ENTER = 13, ESC = 27;
}

}  // namespace platform
