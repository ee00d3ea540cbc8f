// The keys waiting in the machine's type-ahead buffer, as the interpreter
// reads them: before it looks at the terminal, a line up to a carriage
// return, or one key for PAUSE. Keys it does not take stay in the buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/bios.h"

namespace platform::interpreter {

class TypeAhead {
 public:
  explicit TypeAhead(const KeyboardBufferFile& buffer) : buffer_(buffer) {}

  struct Line {
    std::string text;
    bool complete = false;  // ended by a carriage return
  };
  // The keys up to and including the first carriage return, or every waiting
  // key when there is none; nothing when the buffer is empty. Backspace
  // takes back a character; extended and other control keys are dropped.
  std::optional<Line> takeLine() const;
  // The character of the next key (0 for an extended key).
  std::optional<std::uint8_t> takeKey() const;

 private:
  // Invariant: the buffer outlives this reader.
  const KeyboardBufferFile& buffer_;
};

}  // namespace platform::interpreter
