// Keys from the terminal as the prompt's line editor takes them. The first
// two bytes choose the screen width and the start column; a 0xFF byte is a
// pause after which a waiting Esc counts as the Esc key.
#include <algorithm>

#include "fuzz_support.h"
#include "platform/interpreter/line_editor.h"

namespace pi = platform::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t width = data[0] % 200 + 1;
  pi::LineEditor editor(data[1], width);
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0xFF) {
      editor.escapeAlone();
      continue;
    }
    const bool finished = editor.state() != pi::LineEditor::State::EDITING;
    const std::string shown = editor.feed(static_cast<char>(data[i]));
    if (finished) fuzz::require(shown.empty(), "keys after the line's end are left alone");
  }
  const std::string& line = editor.line();
  fuzz::require(line.size() <= 4 * pi::LineEditor::MAX_CHARACTERS, "no more than the longest line");
  fuzz::require(std::count_if(line.begin(), line.end(),
                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) <=
                    static_cast<long>(pi::LineEditor::MAX_CHARACTERS),
                "no more characters than the longest line");
  fuzz::require(line.find_first_of("\r\n") == std::string::npos, "no line end inside the line");
  return 0;
}
