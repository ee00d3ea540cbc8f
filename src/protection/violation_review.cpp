/*
 * Shows a log of access and violation entries one line per key press, or copies it to a text file
 * and deletes it. The user picks one of the two by key. Both paths then lift the log's file
 * attributes, split the text into lines and end in the same closing message, which also serves
 * when no log is found.
 */
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "protection/password_maintenance_options.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"

namespace orb {
namespace {

namespace scan = platform::scan;

constexpr const char* LOG_FILE = "pwlog.orb";
constexpr const char* EXPORT_FILE = "PASSWORD.LOG";

// The lines of a text file, each without its CR LF.
std::vector<std::string> linesOf(const std::string& content) {
  std::vector<std::string> lines;
  // For A CR LF B CR LF the start moves 0, 3, 6 and stops at the size, so the final line break
  // adds no empty line. Empty lines in between are kept, and a last line without LF is still
  // taken.
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

enum class ReviewMode { SCROLL, EXPORT };

// Waits until one of the two keys comes; other keys, Esc included, are dropped without a sign.
ReviewMode readMode(Shell& shell) {
  for (;;) {
    const platform::Key key = shell.pc.keyboard.read();
    if (key.isExtended() && key.scan() == scan::ALT_V) return ReviewMode::SCROLL;
    if (key.isExtended() && key.scan() == scan::ALT_F) return ReviewMode::EXPORT;
  }
}

}  // namespace

void reviewViolationLog(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  highlightItem(shell, MaintenanceItem::REVIEW);
  screen.blankRows(19, 22);
  screen.write(19, 3, "[Alt-F] - Write Password Log File to 'PASSWORD.LOG' and Clear Log.",
               screen.other());
  screen.write(21, 3, "[Alt-V] - Scroll through Access / Violation Entries on Screen.", screen.other());
  // The key names go over the lines just written, so they must come after them.
  screen.write(19, 3, "[Alt-F]", screen.border());
  screen.write(21, 3, "[Alt-V]", screen.border());
  const ReviewMode mode = readMode(shell);  // no way back from here but these two

  screen.blankRows(19, 22);
  const std::string log = dataFile(shell.settings, LOG_FILE);
  const int hidden = platform::attr::READ_ONLY | platform::attr::HIDDEN;
  if (findFileOnPath(shell.pc, LOG_FILE) == FOUND) {
    // DOS does not delete a read-only file, so the attributes must be cleared before the export
    // path gets to its delete.
    fileAttributes(shell.pc, log, platform::attr::NORMAL);
    if (mode == ReviewMode::EXPORT) {
      screen.write(21, 3, "Writing PASSWORD.LOG file ...", screen.other());
      showWorkingText(shell);
      std::string exported;
      // Joining the lines again ends each with CR LF, the last one too if the log lacked it.
      for (const std::string& line : linesOf(shell.pc.files.readFile(log))) exported += line + "\r\n";
      shell.pc.files.writeFile(dataFile(shell.settings, EXPORT_FILE), exported,
                               platform::FileAccess::PRIVATE);
      // The next entry starts a new log.
      shell.pc.files.deleteFile(log);
    } else {
      screen.write(21, 3, "Any Key to Scroll through Access / Violation Entries one line at a time.",
                   screen.other());
      for (const std::string& line : linesOf(shell.pc.files.readFile(log))) {
        screen.write(19, 3, line, screen.norm());
        shell.pc.keyboard.read();
        screen.blankRow(19);
      }
      fileAttributes(shell.pc, log, hidden);
    }
  }
  screen.write(19, 3, "No or No More Access/Violation Log Entries found. Any key to return.",
               screen.other());
  screen.blankRow(21);
  fileAttributes(shell.pc, log, hidden);  // nothing happens when it is gone
  shell.pc.keyboard.read();
  screen.blankRows(19, 22);
}

}  // namespace orb
