#include "maintenance/position_dialogue.h"

#include <algorithm>
#include <array>
#include <string>

#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

using platform::Key;
namespace ascii = platform::ascii;

// The highest number accepted, whatever the number of positions shown.
constexpr int HIGHEST_POSITION = POSITION_COUNT;
constexpr int MAX_DIGITS = 2;
constexpr int MOUSE_POLL_MS = 50;

constexpr int DIALOGUE_ROW = 22;
constexpr int HELP_ROW = 24;
constexpr std::array<int, 2> PROMPT_COLUMN = {3, 20};  // by stage
constexpr std::array<int, 2> NUMBER_COLUMN = {15, 30};
constexpr int NUMBER_CELLS = 5;

// The menu's list, as the main menu lays it out.
constexpr int LIST_TOP_ROW = 4;
constexpr int LEFT_FIRST_COLUMN = 9, LEFT_LAST_COLUMN = 34;
constexpr int RIGHT_FIRST_COLUMN = 43, RIGHT_LAST_COLUMN = 69;

constexpr int ANSWER_COLUMN = 40;
constexpr int ANSWER_CURSOR_COLUMN = 62;

// A number that is out of range, or equal to the first, and so refused.
constexpr int REFUSED = 0;

// The answer of a click on the answer row; 0 off the three.
char answerAtColumn(int column) {
  if (column >= 40 && column <= 44) return 'S';
  if (column >= 46 && column <= 50) return 'T';
  if (column == 45 || (column >= 51 && column <= 59)) return 'C';
  return 0;
}

char upperCaseOf(const Key& key) {
  if (key.text().size() != 1) return 0;
  const char c = static_cast<char>(key.ch());
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class Dialogue {
 public:
  Dialogue(Shell& shell, const PositionDialogue& texts)
      : shell_(shell), texts_(texts), screen_(shell.pc.console, shell.settings.activeColors) {}

  std::optional<PositionChoice> run() {
    for (;;) {  // a refused number starts the whole command again
      drawScreen();
      const std::optional<int> first = chooseNumber(0, 0);
      if (!first) return std::nullopt;
      if (*first == REFUSED) continue;
      const std::optional<int> second = chooseNumber(1, *first);
      if (!second) return std::nullopt;
      if (*second == REFUSED) continue;
      return answer(*first, *second);
    }
  }

 private:
  void hideMouse() {
    if (shell_.mousePresent) hideMousePointer(shell_);
  }

  // Only clicks made on what is drawn now count.
  void dropPresses() {
    if (shell_.mousePresent) dropMousePresses(shell_);
  }

  void drawScreen() {
    hideMouse();
    screen_.blankRows(22, 24);
    if (texts_.explanationFirst) screen_.write(23, 3, texts_.explanation, screen_.norm());
    drawHelpLine();
    if (!texts_.explanationFirst) screen_.write(23, 3, texts_.explanation, screen_.norm());
    dropPresses();
  }

  void drawHelpLine() {
    screen_.write(HELP_ROW, 3,
                  "Type number of choice. [Backspace]-Rub Out. [Esc]-Cancel. [Enter] to commit.",
                  screen_.other());
    screen_.write(HELP_ROW, 26, "[Backspace]", screen_.border());
    screen_.write(HELP_ROW, 47, "[Esc]", screen_.border());
    screen_.write(HELP_ROW, 61, "[Enter]", screen_.border());
  }

  void showNumber(int stage, int number) {
    const auto s = static_cast<std::size_t>(stage);
    screen_.write(DIALOGUE_ROW, PROMPT_COLUMN[s], stage == 0 ? texts_.firstPrompt : texts_.secondPrompt,
                  screen_.other());
    screen_.write(DIALOGUE_ROW, NUMBER_COLUMN[s], numberText(number), screen_.high());
  }

  // The position of the menu's list under the mouse; 0 for none.
  int listPositionAt(const MouseReport& mouse) const {
    // The list shows the 34 positions of the menu, also when the file held more.
    const int half = std::min(shell_.settings.positionCount, POSITION_COUNT) / 2;
    if (mouse.row < LIST_TOP_ROW || mouse.row > LIST_TOP_ROW - 1 + half) return 0;
    if (mouse.column >= LEFT_FIRST_COLUMN && mouse.column <= LEFT_LAST_COLUMN) return mouse.row - 3;
    if (mouse.column >= RIGHT_FIRST_COLUMN && mouse.column <= RIGHT_LAST_COLUMN)
      return half + mouse.row - 3;
    return 0;
  }

  struct Input {
    std::optional<Key> key;
    MouseReport press;  // a left press that was taken, when there is no key
  };

  // A key, or a left press that `takes` accepts; other presses are ignored.
  // Between polls the wait sleeps until the keyboard or the mouse has news.
  template <class Takes>
  Input waitForKeyOrPress(Takes takes) {
    platform::Keyboard& keyboard = shell_.pc.keyboard;
    if (!shell_.mousePresent) return {keyboard.read(), {}};
    for (;;) {
      if (auto key = keyboard.poll()) return {*key, {}};
      const MouseReport mouse = pollMouse(shell_);
      if (mouse.leftPressed && takes(mouse)) return {std::nullopt, mouse};
      keyboard.waitForInput(MOUSE_POLL_MS);
    }
  }

  // The number of one stage, REFUSED when it may not be used, nullopt on Esc.
  std::optional<int> chooseNumber(int stage, int first) {
    std::string digits;
    int keyCount = 0;
    int current = 0;
    for (;;) {
      showNumber(stage, current);
      const Input input =
          waitForKeyOrPress([this](const MouseReport& mouse) { return listPositionAt(mouse) != 0; });
      if (!input.key) {
        current = listPositionAt(input.press);
        showNumber(stage, current);
        break;
      }
      const Key& key = *input.key;
      if (key.is(ascii::ENTER)) break;
      // Every key uses up a place, so a refused key leaves room for one digit only.
      ++keyCount;
      if (key.text().size() == 1 && key.ch() >= '0' && key.ch() <= '9') {
        if (keyCount <= MAX_DIGITS)
          digits += static_cast<char>(key.ch());
        else
          alertSound(shell_);
      } else if (key.is(ascii::BACKSPACE)) {
        keyCount = 0;
        digits.clear();
        screen_.write(DIALOGUE_ROW, NUMBER_COLUMN[static_cast<std::size_t>(stage)],
                      std::string(NUMBER_CELLS, ' '), screen_.back());
      } else if (key.is(ascii::ESC)) {
        hideMouse();
        return std::nullopt;
      } else {
        alertSound(shell_);
      }
      current = digits.empty() ? 0 : std::stoi(digits);
    }
    hideMouse();
    if (current < 1 || current > HIGHEST_POSITION || (stage == 1 && current == first)) {
      alertSound(shell_);
      return REFUSED;
    }
    return current;
  }

  bool carriesSubmenu(int n) const {
    return shell_.positions[static_cast<std::size_t>(n)].submenuMark == "@";
  }

  void drawAnswerPrompt() {
    screen_.write(DIALOGUE_ROW, ANSWER_COLUMN, "Save, Store, Cancel ?", screen_.other());
    const ColorScheme& c = shell_.settings.activeColors;
    const platform::Colors letters = texts_.blinkingAnswerLetters
                                         ? platform::Colors::of(c.borderFore | 16, c.borderBack)
                                         : screen_.border();
    screen_.write(DIALOGUE_ROW, 40, "S", letters);
    screen_.write(DIALOGUE_ROW, 47, "T", letters);
    screen_.write(DIALOGUE_ROW, 53, "C", letters);
    dropPresses();
  }

  // The answer in upper case; 0 for a click on the answer row off the three.
  char waitForAnswer() {
    platform::Console& console = shell_.pc.console;
    console.locate(DIALOGUE_ROW, ANSWER_CURSOR_COLUMN);
    console.showCursor(true);
    const Input input =
        waitForKeyOrPress([](const MouseReport& mouse) { return mouse.row == DIALOGUE_ROW; });
    if (input.key) return upperCaseOf(*input.key);
    hideMousePointer(shell_);
    return answerAtColumn(input.press.column);
  }

  void refuseStore() {
    alertSound(shell_);
    screen_.blankRow(HELP_ROW);
    screen_.write(HELP_ROW, 3, texts_.storeRefusal, screen_.other());
    shell_.pc.keyboard.read();
    drawHelpLine();
    dropPresses();
  }

  std::optional<PositionChoice> answer(int first, int second) {
    drawAnswerPrompt();
    for (;;) {
      const char letter = waitForAnswer();
      if (letter == 'T' && (carriesSubmenu(first) || carriesSubmenu(second))) {
        refuseStore();
        continue;
      }
      if (letter != 'S' && letter != 'T' && letter != 'C') {
        alertSound(shell_);
        continue;
      }
      shell_.pc.console.showCursor(false);
      if (letter == 'C') return std::nullopt;
      return PositionChoice{first, second, letter == 'S' ? Answer::SAVE : Answer::STORE};
    }
  }

  Shell& shell_;
  const PositionDialogue& texts_;
  ScreenWriter screen_;
};

}  // namespace

std::optional<PositionChoice> runPositionDialogue(Shell& shell, const PositionDialogue& texts) {
  return Dialogue(shell, texts).run();
}

}  // namespace orb
