/*
 * Collects a password key by key and draws the prompt it is typed at. The entry ends by itself
 * once it is long enough, without Enter.
 */
#include "protection/password_entry.h"

#include <cctype>

#include "core/menu_model.h"
#include "screen/screen_writer.h"

namespace orb {

constexpr char MASK = '*';

std::optional<std::string> readPasswordEntry(Shell& shell, int row, int column, EscKey esc,
                                             EntryKeys keys) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  std::string entry;
  while (entry.size() < static_cast<std::size_t>(PASSWORD_LENGTH)) {
    const platform::Key key = shell.pc.keyboard.read();
    // Tested before the key filter, which would drop Esc as neither letter nor digit.
    if (esc == EscKey::CANCELS && key.is(platform::ascii::ESC)) return std::nullopt;
    if (keys == EntryKeys::LETTERS_AND_DIGITS && (key.text().size() != 1 || !std::isalnum(key.ch())))
      continue;
    for (char c : key.text()) entry += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    screen.write(row, column, std::string(entry.size(), MASK), platform::Colors::of(0, 0));
  }
  return entry;
}

void drawPasswordPrompt(Shell& shell, int row, int textColumn, int leftPointer, int rightPointer) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  const ColorScheme& c = shell.settings.activeColors;
  // Twelve characters stand before the dots: with the text at column 32 they begin at column 44,
  // where the mask then covers them.
  screen.write(row, textColumn, "Password :  .....", screen.other());
  // For a foreground below 16, adding 16 sets the blink bit: 7 becomes 23, read as colour 7
  // blinking.
  const auto pointer = platform::Colors::of(c.otherFore + 16, c.otherBack);
  screen.write(row, leftPointer, "\x10", pointer);
  screen.write(row, rightPointer, "\x11", pointer);
}

}  // namespace orb
