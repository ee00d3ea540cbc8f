/*
 * Feeds keys to a LineEditor byte by byte and checks the line it collects, the exact bytes it
 * sends to the terminal and the state it ends in. The editor does no input or output of its own:
 * feed() returns what to show, and the test joins those pieces. Time is modelled by splitting the
 * keys into bursts. After each burst the test does what a caller does when no more input comes,
 * and settles an Esc that is still waiting.
 */
#include "platform/interpreter/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::interpreter {
namespace {

using State = LineEditor::State;

// The last three members have defaults, so a row names them only when it ends in another state or
// needs another screen.
struct Case {
  const char* name;
  // Keys as they come; between two bursts nothing arrives for a while, so a
  // lone Esc counts as the Esc key.
  std::vector<std::string> bursts;
  // The line as it stands after the last burst. A cancelled line is empty, while one still open
  // holds what was typed so far.
  std::string line;
  std::string shown;
  State state = State::ENTERED;
  std::size_t startColumn = 4;  // after "C:\>"
  std::size_t width = 80;
};

// Made from the editor's own limit, so the rows follow if that changes. It must stay above CASES,
// which copies it while the file's globals are being initialized in order.
const std::string LONGEST(LineEditor::MAX_CHARACTERS, 'x');

// With the start at column 4, "a" leaves the cursor at 5, so Tab shows three blanks to reach 8,
// and its backspace goes back three, blanks them and goes back again. With width 10, "abcdef"
// fills columns 4 to 9; a blank and \r then move to the next row, and a backspace from there goes
// up one row, right to column 9, and clears the rest. The longest lines use width 200 so that no
// such row changes mix in.
const std::vector<Case> CASES = {
    {"a line and Enter", {"dir\r"}, "dir", "dir\n"},
    {"line feed ends the line too", {"ver\n"}, "ver", "ver\n"},
    {"keys after Enter are left for the next line", {"dir\rver\r"}, "dir", "dir\n"},
    {"backspace takes back the last character", {"dirx\b\r"}, "dir", "dirx\b \b\n"},
    {"DEL is backspace", {"dirx\x7f\r"}, "dir", "dirx\b \b\n"},
    {"backspace on an empty line does nothing", {"a\b\b\bc\r"}, "c", "a\b \bc\n"},
    {"a UTF-8 character is shown whole", {"caf\xc3\xa9\r"}, "caf\xc3\xa9", "caf\xc3\xa9\n"},
    {"backspace takes a whole UTF-8 character", {"caf\xc3\xa9\x7f\r"}, "caf", "caf\xc3\xa9\b \b\n"},
    {"a character split between reads", {"\xe2\x94", "\x80\r"}, "\xe2\x94\x80", "\xe2\x94\x80\n"},
    {"Esc cancels the line and goes on under its start", {"dir\x1b", "ver\r"}, "ver",
     "dir\\\n    ver\n"},
    {"Esc on an empty line", {"\x1b", "\r"}, "", "\\\n    \n"},
    {"two Esc keys at once", {"a\x1b\x1b", "b\r"}, "b", "a\\\n    \\\n    b\n"},
    {"cursor keys do nothing", {"di\x1b[A\x1b[Dr\r"}, "dir", "dir\n"},
    {"function keys do nothing", {"d\x1bOP\x1b[15~ir\r"}, "dir", "dir\n"},
    {"a cursor key split between reads", {"d\x1b[", "B", "ir\r"}, "dir", "dir\n"},
    {"an Alt key does nothing", {"d\x1bxir\r"}, "dir", "dir\n"},
    {"Ctrl-Z is the character ^Z", {"abc\x1a\r"}, "abc\x1a", "abc^Z\n"},
    {"backspace takes back ^Z", {"a\x1a\x7f\r"}, "a", "a^Z\b\b  \b\b\n"},
    {"other control keys show as ^ and their letter", {"a\x01\r"}, "a\x01", "a^A\n"},
    {"Ctrl-C cancels the line", {"dir\x03ver\r"}, "", "dir^C\n", State::CANCELLED},
    {"Ctrl-D on an empty line ends the input", {"\x04"}, "", "", State::ENDED},
    {"Ctrl-D inside a line does nothing", {"a\x04" "b\r"}, "ab", "ab\n"},
    {"Tab goes to the next tab stop", {"a\tb\r"}, "a\tb", "a   b\n"},
    {"backspace takes back a whole Tab", {"a\t\x7f\r"}, "a", "a   \b\b\b   \b\b\b\n"},
    {"a line still open", {"dir"}, "dir", "dir", State::EDITING},
    {"the longest line", {LONGEST + "\r"}, LONGEST, LONGEST + "\n", State::ENTERED, 0, 200},
    {"a key past the longest line rings the bell", {LONGEST + "y\r"}, LONGEST,
     LONGEST + "\a\n", State::ENTERED, 0, 200},
    {"a UTF-8 character past the longest line is refused whole", {LONGEST + "\xc3\xa9\r"},
     LONGEST, LONGEST + "\a\n", State::ENTERED, 0, 200},
    {"room again after a backspace", {LONGEST + "\x7fy\r"}, LONGEST.substr(1) + "y",
     LONGEST + "\b \by\n", State::ENTERED, 0, 200},
    {"reaching the right edge moves to the next row", {"abcdefg\r"}, "abcdefg",
     "abcdef \rg\n", State::ENTERED, 4, 10},
    {"backspace at the start of a row goes back up", {"abcdef\x7f\r"}, "abcde",
     "abcdef \r\x1b[1A\r\x1b[9C\x1b[J\n", State::ENTERED, 4, 10},
    {"^Z across the right edge", {"abcde\x1a\x7f\r"}, "abcde",
     "abcde^Z\x1b[1A\r\x1b[9C\x1b[J\n", State::ENTERED, 4, 10},
    {"the start column is taken on its row", {"a\x1b", "\r"}, "", "a\\\n    \n",
     State::ENTERED, 14, 10},
};

TEST(LineEditor, KeysGiveTheLineAndWhatIsShown) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // A new editor for each row, as the state after Enter, Ctrl-C or Ctrl-D is final: keys fed
    // after it change nothing.
    LineEditor editor(c.startColumn, c.width);
    std::string shown;
    for (const std::string& burst : c.bursts) {
      for (const char byte : burst) shown += editor.feed(byte);
      // Asked only between bursts, because within one the next byte decides whether Esc begins a
      // sequence. After "d\x1b[" the answer must be no, or the B that follows would be typed into
      // the line instead of completing a cursor key.
      if (editor.escapeWaiting()) shown += editor.escapeAlone();
    }
    EXPECT_EQ(editor.line(), c.line);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(editor.state(), c.state);
  }
}

}  // namespace
}  // namespace platform::interpreter
