// The line being typed at the prompt, edited as DOS edits it. The terminal
// does not echo: keys are shown here, as they are taken, so keys typed while
// a command runs appear after the next prompt. Bytes in, bytes to show out;
// the terminal itself is the caller's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::interpreter {

class LineEditor {
 public:
  enum class State { EDITING, ENTERED, CANCELLED, ENDED };
  // DOS's line buffer holds 127 characters and the carriage return.
  static constexpr std::size_t MAX_CHARACTERS = 127;

  // The line starts at this column of a screen this wide.
  LineEditor(std::size_t startColumn, std::size_t screenWidth);

  // One byte from the terminal (UTF-8); returns what to show for it.
  std::string feed(char byte);
  // Whether an Esc waits for the rest of a key's sequence; when none comes
  // soon, the key was Esc itself.
  bool escapeWaiting() const { return input_ == Input::ESCAPE; }
  std::string escapeAlone();

  State state() const { return state_; }
  const std::string& line() const { return line_; }

 private:
  enum class Input { PLAIN, ESCAPE, CSI, SS3 };

  std::string take(char byte);
  std::string add(const std::string& character, const std::string& shown, std::size_t width);
  std::string eraseLast();
  std::string cancelLine();
  std::size_t used() const;
  // After a character that ends exactly at the right edge, the cursor is
  // moved to the next row at once, so every position is known.
  std::string wrapped() const;

  std::size_t startColumn_;
  std::size_t screenWidth_;
  State state_ = State::EDITING;
  Input input_ = Input::PLAIN;
  std::string line_;
  // Per character: its bytes in the line and its width on the screen.
  std::vector<std::size_t> sizes_;
  std::vector<std::size_t> widths_;
  std::string partial_;  // the first bytes of a UTF-8 character
  std::size_t partialWanted_ = 0;
};

}  // namespace platform::interpreter
