// The bytes of one screen update as curses sends them, and what can be left
// out of them without changing what the terminal shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// Where the attribute reset curses adds after an update begins: the run of
// colour and attribute settings (ESC [ ... m), shift-ins and choices of the
// ASCII charset at the very end of the bytes. The size of the bytes when
// they end otherwise, or when they switch charsets anywhere.
std::size_t trailingResetStart(std::string_view frame);

// Drops the colour settings that set a colour the terminal already has:
// curses sets foreground and background together at every change of
// colours, though most cells of a screen share their background. It keeps
// track of the colours across updates; anything it does not know the effect
// of makes it forget them, and it never drops what it is unsure of.
class ColorSettingFilter {
 public:
  std::string filter(std::string_view bytes);
  // Someone else wrote to the terminal.
  void forget() { fore_.reset(), back_.reset(); }

 private:
  // The colours as the text of their setting ("93", "38;5;200", "39").
  std::optional<std::string> fore_;
  std::optional<std::string> back_;
};

}  // namespace platform::host
