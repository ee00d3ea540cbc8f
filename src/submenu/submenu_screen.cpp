/*
 * Runs the submenu window as a loop: the box and key help are drawn once and the entries loaded,
 * then drawing the list alternates with waiting for a key or a click. An action that returns a
 * Next ends the loop, while a key that returns nullopt has the list drawn again. Keyboard and
 * mouse share the selected item; the mouse also needs the item noted at an earlier poll.
 */
#include "submenu/submenu_screen.h"

#include <cmath>
#include <optional>

#include "core/launch.h"
#include "core/run_batch.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"
#include "submenu/submenu_file.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr int WINDOW_TOP = 6, WINDOW_BOTTOM = 17, WINDOW_LEFT = 20, WINDOW_RIGHT = 60;
constexpr int FIRST_ITEM_ROW = 9;  // item i stands on row 8 + i
constexpr int MOUSE_FIRST_COLUMN = 23, MOUSE_LAST_COLUMN = 57;
constexpr int ESC_ROW = 16, ESC_FIRST_COLUMN = 27, ESC_LAST_COLUMN = 30;
constexpr const char* EMPTY_NAME = "** NA **";

// Column of the blank before a name of the given length: centred on column
// 40, rounded halves to the even neighbour.
int itemColumn(std::size_t length) {
  // Length 8 gives 35, so the name fills columns 36 to 43. Length 5 gives 36.5 and length 7 gives
  // 35.5; both become 36.
  return static_cast<int>(std::nearbyint(39.0 - static_cast<double>(length) / 2.0));
}

class SubmenuScreen {
 public:
  SubmenuScreen(Shell& shell, int position)
      : shell_(shell), screen_(shell.pc.console, shell.settings.activeColors), position_(position) {}

  Next run() {
    drawWindow();
    if (shell_.mousePresent) dropMousePresses(shell_);
    readSubmenuFile(shell_, position_);
    // The placeholder goes into the shared table itself, but the command stays empty, and that is
    // what Enter and a click test before starting anything.
    for (int i = 1; i <= SUBMENU_SIZE; ++i)
      if (item(i).name.empty()) item(i).name = EMPTY_NAME;
    for (;;) {
      drawList();
      if (auto next = waitAndAct()) return *next;
    }
  }

 private:
  SubmenuItem& item(int i) { return shell_.submenu[static_cast<std::size_t>(i)]; }
  const MenuPosition& parent() const { return shell_.positions.at(static_cast<std::size_t>(position_)); }

  void drawWindow() {
    screen_.box(WINDOW_TOP, WINDOW_LEFT, WINDOW_BOTTOM, WINDOW_RIGHT);
    // 39 characters, columns 21 to 59, so the sides of the box stay intact.
    const std::string line(WINDOW_RIGHT - WINDOW_LEFT - 1, '\xC4');
    screen_.write(8, WINDOW_LEFT + 1, line, screen_.border());
    screen_.write(14, WINDOW_LEFT + 1, line, screen_.border());
    const std::string title = parent().title + " Sub Menu";
    screen_.write(7, 40 - static_cast<int>(title.size()) / 2, title, screen_.other());
    screen_.write(15, 22, "[Up/Down] - Select / [Enter] - Execute", screen_.other());
    screen_.write(16, 27, "[Esc] - Return to Main Menu", screen_.other());
    // The same texts once more at the same places, to put just the key names in the border
    // colours.
    screen_.write(15, 22, "[Up/Down]", screen_.border());
    screen_.write(15, 43, "[Enter]", screen_.border());
    screen_.write(16, 27, "[Esc]", screen_.border());
  }

  void drawList() {
    for (int i = 1; i <= SUBMENU_SIZE; ++i) {
      const std::string& name = item(i).name;
      screen_.write(FIRST_ITEM_ROW + i - 1, itemColumn(name.size()), " " + name + " ", screen_.norm());
    }
    // The marks take the place of the two blanks, so the width stays the same and the next normal
    // drawing wipes them from an item no longer selected.
    const std::string& name = item(selected_).name;
    screen_.write(FIRST_ITEM_ROW + selected_ - 1, itemColumn(name.size()), "\x10" + name + "\x11",
                  screen_.high());
  }

  void hidePointer() {
    if (shell_.mousePresent) hideMousePointer(shell_);
  }

  // Waits for a key or a click; nullopt when the list is to be drawn again.
  std::optional<Next> waitAndAct() {
    platform::Keyboard& keyboard = shell_.pc.keyboard;
    for (;;) {
      if (auto key = keyboard.poll()) {
        // Enter on an entry without a command waits on without a drawing.
        if (key->is(ascii::ENTER) && item(selected_).execution.empty()) continue;
        return actOnKey(*key);
      }
      if (shell_.mousePresent) {
        if (auto next = pollClick()) return next;
      }
      keyboard.waitForInput(-1);
    }
  }

  // A press starts the item noted under the pointer by an earlier poll, so
  // the pointer must have rested on it first.
  std::optional<Next> pollClick() {
    const MouseReport mouse = pollMouse(shell_);
    if (!mouse.leftPressed) {
      const bool onList = mouse.row >= FIRST_ITEM_ROW && mouse.row < FIRST_ITEM_ROW + SUBMENU_SIZE &&
                          mouse.column >= MOUSE_FIRST_COLUMN && mouse.column <= MOUSE_LAST_COLUMN;
      // Row 11 within the columns notes item 3. Leaving the list drops the note, so a press
      // outside starts nothing.
      noted_ = onList ? mouse.row - FIRST_ITEM_ROW + 1 : 0;
      return std::nullopt;
    }
    if (noted_ != 0) {
      selected_ = noted_;
      // One press uses up the note; a poll without a press has to find the pointer on the list
      // again before another press can start an item.
      noted_ = 0;
      if (item(selected_).execution.empty()) return std::nullopt;
      return start();
    }
    // The Esc text acts on the press itself, with no earlier poll on it, but is reached only while
    // no item is noted.
    if (mouse.row == ESC_ROW && mouse.column >= ESC_FIRST_COLUMN && mouse.column <= ESC_LAST_COLUMN) {
      hideMousePointer(shell_);
      return Next::to(Place::MAIN_MENU);
    }
    return std::nullopt;
  }

  std::optional<Next> actOnKey(const Key& key) {
    if (key.isExtended() && key.scan() == scan::UP) {
      selected_ = selected_ == 1 ? SUBMENU_SIZE : selected_ - 1;
    } else if (key.isExtended() && key.scan() == scan::DOWN) {
      selected_ = selected_ == SUBMENU_SIZE ? 1 : selected_ + 1;
    } else if (key.is(ascii::ESC)) {
      hidePointer();
      return Next::to(Place::MAIN_MENU);
    } else if (key.is(ascii::ENTER)) {
      // waitAndAct holds back Enter on an entry without a command, so there is one to launch here.
      return start();
    } else {
      alertSound(shell_);
    }
    // Hidden while the list is drawn again; the next poll shows it again.
    hidePointer();
    return std::nullopt;
  }

  Next start() { return launchEntry(shell_, requestForEntry(item(selected_), parent())); }

  Shell& shell_;
  ScreenWriter screen_;
  int position_;
  // Stays within 1 to SUBMENU_SIZE, since it indexes the table.
  int selected_ = 1;
  int noted_ = 0;  // the item under the mouse pointer at the last poll without a press
};

}  // namespace

Next showSubmenuScreen(Shell& shell, int position) { return SubmenuScreen(shell, position).run(); }

}  // namespace orb
