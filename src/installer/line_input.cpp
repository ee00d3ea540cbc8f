#include "installer/line_input.h"

#include "installer/installer_screen.h"
#include "platform/video.h"

namespace orbinst {
namespace {

// Where the character at index i of the line sits; the line runs on into
// the next row past column 80, as the console writes it.
void locateAt(platform::Pc& pc, int startRow, int startColumn, std::size_t i) {
  const int offset = startColumn - 1 + static_cast<int>(i);
  pc.console.locate(startRow + offset / platform::VideoMemory::COLUMNS,
                    offset % platform::VideoMemory::COLUMNS + 1);
}

}  // namespace

std::string readLine(platform::Pc& pc, std::size_t maxLength) {
  const int startRow = pc.console.row();
  const int startColumn = pc.console.column();
  std::string line;
  for (;;) {
    const platform::Key key = waitForKey(pc);
    if (key.isExtended()) {
      bell(pc);
      continue;
    }
    const unsigned char c = key.ch();
    if (c == platform::ascii::ENTER) return line;
    if (c == platform::ascii::BACKSPACE) {
      if (line.empty()) continue;
      line.pop_back();
      locateAt(pc, startRow, startColumn, line.size());
      write(pc, " ");
      locateAt(pc, startRow, startColumn, line.size());
    } else if (c == platform::ascii::ESC) {
      locateAt(pc, startRow, startColumn, 0);
      write(pc, std::string(line.size(), ' '));
      line.clear();
      locateAt(pc, startRow, startColumn, 0);
    } else if (c >= 32 && c < 127 && line.size() < maxLength) {
      line += static_cast<char>(c);
      write(pc, std::string(1, static_cast<char>(c)));
    }
  }
}

}  // namespace orbinst
