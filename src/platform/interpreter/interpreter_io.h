// The interpreter's screen and keyboard, apart from the type-ahead buffer
// (which the interpreter reads itself, first): the terminal in dosrun, a
// recorder in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::interpreter {

struct LineInput {
  enum class Kind { LINE, CANCELLED, END };
  Kind kind = Kind::END;
  std::string text;  // the line without its line end
};

class InterpreterIo {
 public:
  virtual ~InterpreterIo() = default;
  virtual void write(std::string_view text) = 0;
  virtual void clearScreen() = 0;
  // One line typed at the prompt, starting with the keys `typed` (taken from
  // the type-ahead buffer), shown as if typed now; CANCELLED for Ctrl-C, END
  // when the input has ended.
  virtual LineInput readLine(std::string_view typed) = 0;
  // One key, not echoed; nothing when the input has ended.
  virtual std::optional<std::uint8_t> readKey() = 0;
  // Whether Ctrl-C was pressed since the last question (between batch lines).
  virtual bool takeInterrupt() { return false; }
  // What is written from now on may wait for the next flush, a read or the
  // end, to go out in one piece (while only quick commands run). What a
  // line left waiting goes with the prompt after it.
  virtual void holdOutput() {}
  virtual void flush() {}
};

}  // namespace platform::interpreter
