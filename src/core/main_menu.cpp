#include "core/main_menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/clock_text.h"
#include "core/launch.h"
#include "core/main_menu_pointer.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr int BLANKER_IDLE_SECONDS = 300;
constexpr int SECONDS_PER_DAY = 24 * 60 * 60;

constexpr int TITLE_WIDTH = 21;  // from the pointer column to the closing mark
constexpr char POINTER_LEFT = '\x10';
constexpr char POINTER_RIGHT = '\x11';
constexpr char SUBMENU_MARK = '\xF0';

// The function keys of the command line and the letters that do the same.
struct CommandKey {
  std::uint8_t scan;
  char letter;
};
constexpr CommandKey COMMAND_KEYS[] = {{scan::F1, 'H'}, {scan::F2, 'L'}, {scan::F3, 'C'},
                                       {scan::F4, 'M'}, {scan::F5, 'D'}, {scan::F6, 'W'},
                                       {scan::F7, 'P'}, {scan::F9, 'E'}, {scan::F10, 'S'}};

// The command of a key: its letter in upper case, 0 when it is none.
char commandOf(const Key& key) {
  if (key.isExtended()) {
    for (const CommandKey& c : COMMAND_KEYS)
      if (c.scan == key.scan()) return c.letter;
    return 0;
  }
  if (key.text().size() != 1) return 0;
  const char upper = static_cast<char>(key.ch() & ~0x20);
  for (const CommandKey& c : COMMAND_KEYS)
    if (c.letter == upper) return c.letter;
  return 0;
}

// What ends the wait of one pass.
struct Input {
  enum class Kind { KEY, BLANK, LEFT_CLICK, RIGHT_CLICK } kind = Kind::KEY;
  Key key{};
  int position = 0;  // of a click
};

// One drawing of the main menu and its command loop.
class MainMenu {
 public:
  explicit MainMenu(Shell& shell)
      : shell_(shell), screen_(shell.pc.console, shell.settings.activeColors) {}

  // Where to go; the main menu itself means drawing it again.
  Next run() {
    draw();
    for (;;) {
      startPass();
      const Input input = waitForInput();
      if (auto next = act(input)) return *next;
    }
  }

 private:
  const MenuPosition& position(int n) const {
    return shell_.positions.at(static_cast<std::size_t>(n));
  }
  int lastPosition() const { return std::min(shell_.settings.positionCount, MENU_POSITIONS); }
  std::string logRemarkText() const { return shell_.logRemark ? "ON " : "OFF"; }

  void draw() {
    shell_.pc.console.showCursor(false);
    screen_.clear();
    screen_.write(2, 26, "*** ORBISEL MAIN MENU ***", screen_.border());
    screen_.frame({1, 3, 21, 23, 25});
    drawCommandLine();
    for (int row = MENU_TOP_ROW; row <= MENU_BOTTOM_ROW; ++row) {
      drawPositionLine(positionAt({row, LEFT_POINTER_COLUMN}), row, 0);
      drawPositionLine(positionAt({row, RIGHT_POINTER_COLUMN}), row, 35);
    }
    pointer_ = PointerPlace{};
    if (shell_.mousePresent) dropMousePresses(shell_);
  }

  void drawCommandLine() {
    screen_.write(COMMAND_ROW, 3,
                  "  - elp   - og   - onfigure   - ove   - OS   -Swap   - rint   - dit    - ave",
                  screen_.norm());
    static constexpr std::pair<int, const char*> KEY_NAMES[] = {
        {3, "F1"}, {11, "F2"}, {18, "F3"}, {31, "F4"}, {39, "F5"},
        {46, "F6"}, {54, "F7"}, {63, "F9"}, {71, "F10"}};
    for (const auto& [column, name] : KEY_NAMES) screen_.write(COMMAND_ROW, column, name, screen_.other());
    static constexpr std::pair<int, const char*> LETTERS[] = {
        {6, "H"}, {14, "L"}, {21, "C"}, {34, "M"}, {42, "D"},
        {50, "W"}, {57, "P"}, {66, "E"}, {75, "S"}};
    for (const auto& [column, letter] : LETTERS) screen_.write(COMMAND_ROW, column, letter, screen_.border());
  }

  // offset: 0 for the left column, 35 for the right.
  void drawPositionLine(int n, int row, int offset) {
    const MenuPosition& p = position(n);
    if (p.submenuMark == "@") screen_.write(row, 5 + offset, std::string(1, SUBMENU_MARK), screen_.border());
    // The points line up in one column: a one-digit number gets one more blank.
    const std::string number = (n < 10 && offset == 0 ? " " : "") + numberText(n) + ".";
    screen_.write(row, 7 + offset, number, screen_.other());
    screen_.write(row, 12 + offset, " " + p.title, screen_.norm());
    screen_.write(row, 34 + offset, " ", screen_.norm());
  }

  void writeChoice() {
    screen_.write(22, 3, "Choice: ", screen_.norm());
    screen_.write(numberText(shell_.selectedPosition), screen_.high());
  }

  void drawPointer() {
    screen_.write(pointer_.row, pointer_.column - 1, std::string(1, POINTER_LEFT), screen_.border());
    screen_.write(pointer_.row, pointer_.column, position(shell_.selectedPosition).title, screen_.high());
    screen_.write(pointer_.row, pointer_.column + TITLE_WIDTH, std::string(1, POINTER_RIGHT),
                  screen_.border());
  }

  void erasePointer() {
    screen_.write(pointer_.row, pointer_.column, position(shell_.selectedPosition).title, screen_.norm());
    screen_.write(pointer_.row, pointer_.column + TITLE_WIDTH, " ", screen_.other());
    screen_.write(pointer_.row, pointer_.column - 1, " ", screen_.other());
  }

  void select(int n) {
    erasePointer();
    shell_.selectedPosition = n;
    pointer_ = placeOfPosition(n);
    writeChoice();
    drawPointer();
  }

  int timeOfDay() const { return shell_.pc.clock.now().secondsSinceMidnight(); }

  void startPass() {
    shell_.selectedPosition = positionAt(pointer_);
    drawPointer();
    screen_.write(22, 3, "Choice: ", screen_.norm());
    screen_.write(22, 63, "Log Remark: ", screen_.norm());
    screen_.write(22, 11, numberText(shell_.selectedPosition), screen_.high());
    screen_.write(22, 75, logRemarkText(), screen_.high());
    idleStart_ = timeOfDay();
  }

  // Seconds since the idle start; across midnight the time of day starts
  // again at 0, so the difference is taken within the day.
  int idleSeconds() const {
    return ((timeOfDay() - idleStart_) % SECONDS_PER_DAY + SECONDS_PER_DAY) % SECONDS_PER_DAY;
  }

  void writeClock() {
    const platform::DateTime now = shell_.pc.clock.now();
    const ShellSettings& s = shell_.settings;
    // Only a changed text is written, so an idle screen sends nothing but
    // the seconds that tick.
    if (auto date = clockDateText(now, s.dateFormat); date && *date != shownDate_) {
      screen_.write(2, 3, *date, screen_.other());
      shownDate_ = *date;
    }
    if (auto time = clockTimeText(now, s.timeFormat); time && *time != shownTime_) {
      screen_.write(2, 68, *time, screen_.other());
      shownTime_ = *time;
    }
  }

  // The idle loop: the blanker, the mouse and the clock, until a key or a
  // click. Between rounds it sleeps until input comes or the clock moves on.
  Input waitForInput() {
    platform::Keyboard& keyboard = shell_.pc.keyboard;
    for (;;) {
      if (idleSeconds() > BLANKER_IDLE_SECONDS) return Input{Input::Kind::BLANK, {}, 0};
      if (shell_.mousePresent) {
        if (auto click = pollClick()) return *click;
      }
      writeClock();
      if (auto key = keyboard.poll()) {
        idleStart_ = timeOfDay();
        return Input{Input::Kind::KEY, *key, 0};
      }
      // Sleep until input comes or the clock reaches its next second.
      keyboard.waitForInput(1000 - shell_.pc.clock.now().millisecond);
    }
  }

  // A click on a position or on a command of the command line. The cell of
  // the click itself counts, not the one of an earlier poll, so a click
  // that arrives together with the move that led to it hits what it shows.
  std::optional<Input> pollClick() {
    const MouseReport mouse = pollMouse(shell_);
    int under = positionUnderMouse(mouse.row, mouse.column);
    if (under > lastPosition()) under = 0;
    if (mouse.leftPressed) {
      if (under != 0) return Input{Input::Kind::LEFT_CLICK, {}, under};
      if (mouse.row != COMMAND_ROW) return std::nullopt;
      const char letter = commandAtColumn(mouse.column);
      if (letter == 0) return std::nullopt;
      if (letter == 'L' || letter == 'M' || letter == 'S') hideMousePointer(shell_);
      return Input{Input::Kind::KEY, Key::character(static_cast<std::uint8_t>(letter)), 0};
    }
    if (mouse.rightPressed && under != 0) return Input{Input::Kind::RIGHT_CLICK, {}, under};
    return std::nullopt;
  }

  std::optional<Next> act(const Input& input) {
    switch (input.kind) {
      case Input::Kind::BLANK:
        return blankScreen();
      case Input::Kind::LEFT_CLICK:
        select(input.position);
        if (position(input.position).title.empty()) return std::nullopt;
        return launchPosition(shell_, input.position);
      case Input::Kind::RIGHT_CLICK:
        select(input.position);
        return actOnKey(Key::extended(scan::F9));
      case Input::Kind::KEY:
        break;
    }
    return actOnKey(input.key);
  }

  std::optional<Next> actOnKey(const Key& key) {
    erasePointer();
    writeChoice();
    if (key.isExtended()) {
      if (auto moved = movePointer(pointer_, key.scan())) {
        pointer_ = *moved;
        return std::nullopt;
      }
      if (key.scan() == scan::ALT_S) return blankScreen();
    } else if (key.is(ascii::ENTER)) {
      if (position(shell_.selectedPosition).title.empty()) return std::nullopt;
      return launchPosition(shell_, shell_.selectedPosition);
    } else if (key.is(ascii::ESC)) {
      return leaveShell();
    } else if (key.text().size() == 1 && key.ch() >= '0' && key.ch() <= '9') {
      enterDigit(static_cast<char>(key.ch()));
      return std::nullopt;
    }
    if (const char command = commandOf(key)) return runCommand(command);
    return std::nullopt;
  }

  void enterDigit(char digit) {
    std::string& typed = shell_.typedNumber;
    if (typed.size() >= 2) typed.clear();
    typed += digit;
    const int n = std::stoi(typed);
    if (n >= 1 && n <= lastPosition()) {
      shell_.selectedPosition = n;
      writeChoice();
      pointer_ = placeOfPosition(n);
      drawPointer();
      return;
    }
    alertSound(shell_);
    pointer_ = PointerPlace{};
  }

  // nullopt when protection is off or the right password was typed.
  std::optional<Next> passwordIfProtected() {
    if (!shell_.password.protectionOn()) return std::nullopt;
    return askPassword(shell_);
  }

  std::optional<Next> runCommand(char command) {
    switch (command) {
      case 'H':
        return Next::to(Place::HELP_SCREEN);
      case 'L':
        shell_.logRemark = !shell_.logRemark;
        return std::nullopt;
      case 'C':
        if (auto away = passwordIfProtected()) return away;
        return Next::to(Place::CONFIGURATION_SCREEN);
      case 'M':
        if (auto away = passwordKeepingBox()) return away;
        return Next::to(Place::MOVE_POSITIONS);
      case 'D':
        if (shell_.dosVersion.major < 3) return dosTooOld();
        return Next::to(Place::DOS_ACCESS);
      case 'W':
        if (auto away = passwordKeepingBox()) return away;
        return Next::to(Place::SWAP_POSITIONS);
      case 'P':
        if (auto away = passwordIfProtected()) return away;
        return Next::to(Place::PRINT_OUT_SCREEN);
      case 'E': {
        if (auto away = passwordIfProtected()) return away;
        Next next = Next::to(Place::EDIT_SCREEN);
        next.position = shell_.selectedPosition;
        return next;
      }
      case 'S':
        if (auto away = passwordIfProtected()) return away;
        if (shell_.mousePresent) hideMousePointer(shell_);
        screen_.box(9, 25, 13, 54);
        screen_.write(11, 29, "Saving Current Setup...", screen_.high());
        showWorkingText(shell_);
        return Next::to(Place::SAVE_NEW_SETUP);
      default:
        return std::nullopt;
    }
  }

  // Move and swap draw over the menu as it stands, so the cells under the
  // password box are put back before they start.
  std::optional<Next> passwordKeepingBox() {
    if (shell_.password.protectionOn()) {
      const platform::VideoMemory& video = shell_.pc.video;
      std::vector<platform::Cell> kept;
      for (int r = 9; r <= 13; ++r)
        for (int c = 25; c <= 55; ++c) kept.push_back(video.at(r, c));
      if (auto away = askPassword(shell_)) return away;
      auto cell = kept.begin();
      for (int r = 9; r <= 13; ++r)
        for (int c = 25; c <= 55; ++c) shell_.pc.video.at(r, c) = *cell++;
    }
    if (shell_.mousePresent) hideMousePointer(shell_);
    return std::nullopt;
  }

  Next dosTooOld() {
    alertSound(shell_);
    screen_.blankRow(24);
    screen_.write(24, 3, "DOS Access is only available with DOS 3.0 or higher. Any key to return.",
                  screen_.high());
    shell_.pc.keyboard.read();
    return Next::to(Place::MAIN_MENU);
  }

  // Black until a key, which does nothing else; then the menu anew.
  Next blankScreen() {
    if (shell_.mousePresent) hideMousePointer(shell_);
    platform::Console& console = shell_.pc.console;
    console.color(0, 0);
    console.cls();
    shell_.pc.keyboard.read();
    return Next::to(Place::MAIN_MENU);
  }

  Next leaveShell() {
    if (shell_.mousePresent) hideMousePointer(shell_);
    if (shell_.unsavedChanges) {
      if (auto away = askSaveChanges(shell_)) return *away;
    }
    if (auto away = passwordIfProtected()) return *away;
    // Cleared before the screen is given back, so nothing of the menu is
    // left on the command interpreter's screen.
    platform::Console& console = shell_.pc.console;
    console.color(7, 0);
    console.cls();
    console.showCursor(true);
    removeScreenService(shell_);
    return Next::to(Place::END);
  }

  Shell& shell_;
  ScreenWriter screen_;
  PointerPlace pointer_{};
  int idleStart_ = 0;
  std::string shownDate_;  // what the clock shows, "" after a drawing
  std::string shownTime_;
};

}  // namespace

Next redrawMainMenu(Shell& shell) {
  // The blanker, the DOS version message and an abandoned command come back
  // here to draw the menu again.
  for (;;) {
    Next next = MainMenu(shell).run();
    if (next.place != Place::MAIN_MENU) return next;
  }
}

}  // namespace orb
