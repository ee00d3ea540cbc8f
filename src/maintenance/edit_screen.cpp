/*
 * Runs a visit to the edit screen as a loop of field entries: draw the field's hints, let the
 * field editor take keys, then act on the key it hands back. Typed text is held as proposals apart
 * from the values in memory; storing moves them over, and saving also leaves through the setup
 * save. Main mode works on Shell::positions, submenu mode on Shell::submenu for one parent
 * position. Attaching a submenu switches from the first to the second within the same visit.
 */
#include "maintenance/edit_screen.h"

#include <algorithm>
#include <array>
#include <vector>

#include "maintenance/edit_screen_layout.h"
#include "maintenance/setup_save.h"
#include "screen/field_editor.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"
#include "submenu/submenu_file.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;
namespace ascii = platform::ascii;

// Fills the parent's directory and execution from the moment of attaching; a save of a fully
// entered submenu entry replaces it by the text below.
constexpr const char* ATTACHED_PLACEHOLDER = "******Sub Menu******";
constexpr const char* SAVED_PLACEHOLDER = "Sub Menu";

bool isScan(const Key& key, std::uint8_t code) { return key.isExtended() && key.scan() == code; }
bool isYes(const Key& key) { return key.is('Y') || key.is('y'); }

// What follows a key of the field cycle.
struct Outcome {
  // STAY goes on in the field already open, ENTER opens the field that active_ now names, LEAVE
  // ends the visit with next.
  enum class Kind { STAY, ENTER, LEAVE } kind = Kind::ENTER;
  Next next{};  // for LEAVE

  static Outcome stay() { return {Kind::STAY, {}}; }
  static Outcome enter() { return {Kind::ENTER, {}}; }
  static Outcome leave(Next next) { return {Kind::LEAVE, std::move(next)}; }
};

// One visit of the edit screen. The mode lives in Shell::submenuModeParent
// (0 in main mode), which the setup save reads to write the submenu file.
class EditScreen {
 public:
  explicit EditScreen(Shell& shell)
      : shell_(shell), screen_(shell.pc.console, shell.settings.activeColors) {}

  // The outer loop runs once per field entry, the inner one once per key handed back. STAY repeats
  // only the inner loop, so the open Field lives on with what it holds.
  Next run() {
    drawScreen();
    show();
    for (;;) {
      drawFieldEntry(screen_, active_, mainMode());
      const FieldKind& kind = fieldKindOf(active_);
      // Opened with the earlier proposal, so coming back to a field shows what was typed there
      // before.
      Field field = openField(kind, proposed());
      Outcome outcome;
      do {
        const Key key = editField(shell_, field, kind, callerKeys());
        // Has to precede act(): store(), save() and page() read the proposals and not the open
        // field, and act() may change active_, which proposed() goes by.
        proposed() = field.text;
        outcome = act(key, field);
      } while (outcome.kind == Outcome::Kind::STAY);
      if (outcome.kind == Outcome::Kind::LEAVE) {
        shell_.pc.console.showCursor(false);
        return outcome.next;
      }
    }
  }

 private:
  bool mainMode() const { return shell_.submenuModeParent == 0; }
  int pagingLimit() const { return mainMode() ? shell_.settings.positionCount : SUBMENU_SIZE; }
  MenuPosition& position(int n) { return shell_.positions.at(static_cast<std::size_t>(n)); }
  MenuPosition& shownPosition() { return position(shown_); }
  SubmenuItem& shownEntry() { return shell_.submenu.at(static_cast<std::size_t>(shown_)); }
  std::string& proposed(EditField field) { return proposed_.at(static_cast<std::size_t>(field)); }
  std::string& proposed() { return proposed(active_); }

  bool allProposedEmpty() const {
    return std::all_of(proposed_.begin(), proposed_.end(), [](const std::string& t) { return t.empty(); });
  }
  bool someProposedEmpty() const {
    return std::any_of(proposed_.begin(), proposed_.end(), [](const std::string& t) { return t.empty(); });
  }

  // Name, location and execution as they stand in memory.
  std::array<std::string, EDIT_FIELD_COUNT> currentValues() {
    if (mainMode()) {
      const MenuPosition& p = shownPosition();
      // The order is that of EditField, because insertCurrentInfo() and the drawing index this
      // array by field.
      return {p.title, p.directory, p.execution};
    }
    const SubmenuItem& e = shownEntry();
    return {e.name, e.directory, e.execution};
  }

  std::vector<Key> callerKeys() const {
    std::vector<Key> keys;
    for (std::uint8_t code : {scan::DOWN, scan::UP, scan::CTRL_RIGHT, scan::CTRL_LEFT, scan::F10,
                              scan::PGUP, scan::PGDN})
      keys.push_back(Key::extended(code));
    // Attaching and removing work on a main menu position, so their keys are handed over only
    // where row 16 offers them.
    if (active_ == EditField::NAME && mainMode()) {
      keys.push_back(Key::extended(scan::ALT_M));
      keys.push_back(Key::extended(scan::ALT_R));
    }
    return keys;
  }

  void drawScreen() {
    // Heading and starting number depend on the mode, so submenuModeParent, parentTitle_ and
    // selectedPosition must be set before this is called.
    drawEditFrame(screen_, mainMode() ? "Main Menu" : parentTitle_ + " Menu");
    shown_ = mainMode() ? shell_.selectedPosition : 1;
  }

  // Shows the current values of the shown number; the proposals start empty
  // in the name field.
  Outcome show() {
    drawShownValues(screen_, shown_, currentValues());
    proposed_ = {};
    active_ = EditField::NAME;
    return Outcome::enter();
  }

  Outcome enterField(EditField field) {
    active_ = field;
    return Outcome::enter();
  }

  // A message or question on row 14; returns the key that answers it.
  Key ask(int column, const std::string& text) {
    // The text replaces the field's help and stays there. Entering a field writes the help again;
    // a caller that returns STAY has to do it itself, as escape() does.
    screen_.blankRow(14);
    alertSound(shell_);
    screen_.write(14, column, text, screen_.other());
    return shell_.pc.keyboard.read();
  }

  Outcome act(const Key& key, Field& field) {
    if (key.is(ascii::ENTER) || isScan(key, scan::DOWN)) return moveField(field, +1);
    if (isScan(key, scan::UP)) return moveField(field, -1);
    if (key.is(ascii::ESC)) return escape(field);
    switch (key.scan()) {
      case scan::CTRL_RIGHT:
        return insertCurrentInfo(field);
      case scan::CTRL_LEFT:
        return store();
      case scan::F10:
        return save();
      case scan::PGUP:
        return page(-1);
      case scan::PGDN:
        return page(+1);
      case scan::ALT_M:
        return attachSubmenu();
      case scan::ALT_R:
        return removeSubmenu();
      default:
        return Outcome::stay();
    }
  }

  Outcome moveField(Field& field, int step) {
    // run() has already copied the text into the proposals, so this empties the open field and
    // loses nothing that was typed.
    field.text.clear();
    blankMarker(screen_, active_);
    // Adding the count keeps the sum from going negative: Up from NAME gives (0 - 1 + 3) % 3 = 2,
    // EXECUTION, and Down from there gives (2 + 1 + 3) % 3 = 0.
    const int next = (static_cast<int>(active_) + step + EDIT_FIELD_COUNT) % EDIT_FIELD_COUNT;
    return enterField(static_cast<EditField>(next));
  }

  // The field takes the value in memory; the cursor keeps its place.
  Outcome insertCurrentInfo(Field& field) {
    std::string text = currentValues().at(static_cast<std::size_t>(active_));
    // The smaller of both lengths makes resize() only ever shorten; a bare maxLength would pad a
    // short value with null characters.
    text.resize(std::min(text.size(), static_cast<std::size_t>(field.maxLength)));
    field.text = text;
    proposed() = text;
    return Outcome::stay();
  }

  // A position that loses its submenu has the submenu file deleted by the
  // next setup save.
  void dropSubmenuOf(MenuPosition& p) {
    // The flag is set for shown_, so p must be the shown position. The mark is read here, so
    // callers run this before they clear it.
    if (p.submenuMark == "@") shell_.pendingSubmenuDeletion.at(static_cast<std::size_t>(shown_)) = true;
  }

  void takeProposals(MenuPosition& p) {
    dropSubmenuOf(p);
    p.title = proposed(EditField::NAME);
    p.directory = proposed(EditField::LOCATION);
    p.execution = proposed(EditField::EXECUTION);
    p.submenuMark.clear();
  }

  void takeProposals(SubmenuItem& e) {
    e.name = proposed(EditField::NAME);
    e.directory = proposed(EditField::LOCATION);
    e.execution = proposed(EditField::EXECUTION);
  }

  Outcome store() {
    shell_.unsavedChanges = true;
    if (allProposedEmpty()) {
      blankMarkers(screen_);
      if (!isYes(ask(3, "All fields are blank. Store? (Y/N)."))) return enterField(EditField::NAME);
      if (mainMode()) {
        MenuPosition& p = shownPosition();
        dropSubmenuOf(p);
        // A fresh MenuPosition resets protectionMark too, which takeProposals() leaves as it is.
        p = MenuPosition{};
      } else {
        shownEntry() = SubmenuItem{};
      }
    } else if (someProposedEmpty()) {
      blankMarkers(screen_);
      ask(5, "Not all fields contain information. Any key to return.");
      return enterField(firstEmptyField());
    }
    // A confirmed blanking comes through here as well: the empty proposals go over the entry just
    // reset, and the screen moves on as after a normal store.
    if (mainMode()) {
      takeProposals(shownPosition());
    } else {
      takeProposals(shownEntry());
      // Submenu entries are filled in sequence: storing entry 1 shows entry 2, and storing the
      // last one shows entry 1. Main mode stays on its position.
      shown_ = shown_ == SUBMENU_SIZE ? 1 : shown_ + 1;
    }
    return show();
  }

  EditField firstEmptyField() {
    for (EditField field : {EditField::NAME, EditField::LOCATION})
      if (proposed(field).empty()) return field;
    // Returned without a test, so the caller must know that at least one field is empty.
    return EditField::EXECUTION;
  }

  Outcome save() {
    // With nothing typed, what is in memory is saved. This is the usual case after a store, since
    // show() has emptied the proposals.
    if (allProposedEmpty()) return Outcome::leave(saveNewSetup(shell_));
    if (someProposedEmpty()) {
      blankMarkers(screen_);
      ask(3, "Not all fields contain information. Any key to return.");
      return enterField(EditField::NAME);
    }
    if (mainMode()) {
      takeProposals(shownPosition());
    } else {
      // The parent gets its final texts along with the entry. submenuModeParent stays set, because
      // the setup save started below still needs it.
      MenuPosition& parent = position(shell_.submenuModeParent);
      parent.title = parentTitle_;
      parent.directory = parent.execution = SAVED_PLACEHOLDER;
      takeProposals(shownEntry());
    }
    return Outcome::leave(saveNewSetup(shell_));
  }

  Outcome page(int step) {
    // Only the active field is tested. After a yes, store() decides which number comes next and
    // step is not used.
    if (!proposed().empty() && isYes(ask(5, "Program Information was entered. Store? Enter [Y/N]")))
      return store();
    const int limit = pagingLimit();
    shown_ += step;
    // The numbers form a ring from 1 to limit: PgUp on 1 gives 0 and so limit, PgDn on limit gives
    // limit + 1 and so 1.
    if (shown_ < 1) shown_ = limit;
    if (shown_ > limit) shown_ = 1;
    return show();
  }

  Outcome escape(Field& field) {
    // Leaving main mode drops the proposals without a question; what was stored earlier remains in
    // memory.
    if (mainMode()) {
      field.text.clear();
      return Outcome::leave(Next::to(Place::MAIN_MENU));
    }
    const Key answer =
        ask(3, "Return to Main Menu before Save results in loss of Edits. Continue? [Y/N]");
    writeFieldHelp(screen_, active_);
    if (!isYes(answer)) return Outcome::stay();
    const int parent = shell_.submenuModeParent;
    // Back to main mode before leaving, so that a later setup save doesn't take this for a submenu
    // visit. The number is kept in parent for the check below.
    shell_.submenuModeParent = 0;
    // A submenu never saved has no file and so is no submenu.
    if (findFileOnPath(shell_.pc, submenuFileName(parent)) != FOUND) position(parent).submenuMark.clear();
    return Outcome::leave(Next::to(Place::MAIN_MENU));
  }

  Outcome attachSubmenu() {
    MenuPosition& p = shownPosition();
    std::string& name = proposed(EditField::NAME);
    // An empty name field takes over the present title, so an existing submenu can be opened
    // without typing its name again.
    if (name.empty()) name = p.title;
    if (name.empty()) {
      ask(3, "You must enter a name for the Sub Menu first. Any key to return.");
      screen_.blankRow(14);
      return enterField(EditField::NAME);
    }
    // Attaching changes the position without marking the setup changed.
    p.title = name;
    p.directory = p.execution = ATTACHED_PLACEHOLDER;
    p.submenuMark = "@";
    // Must come before drawScreen(), which sets shown_ to 1 once the mode has changed; from here
    // on shown_ counts submenu entries.
    shell_.submenuModeParent = shown_;
    parentTitle_ = p.title;
    shell_.selectedPosition = 1;
    // Loaded before show(), which reads the entries to display them.
    loadSubmenuForEditing(shell_, shell_.submenuModeParent);
    drawScreen();
    return show();
  }

  // Acts at once, without a question: the file is deleted here instead of being flagged for the
  // next save, the position is emptied, and the visit ends in the setup save.
  Outcome removeSubmenu() {
    screen_.box(9, 25, 13, 54);
    screen_.write(11, 29, "Removing Sub Menu...", screen_.high());
    showWorkingText(shell_);
    deleteSubmenuFile(shell_, shown_);
    MenuPosition& p = shownPosition();
    p.title.clear();
    p.directory.clear();
    p.execution.clear();
    p.submenuMark.clear();
    return Outcome::leave(saveNewSetup(shell_));
  }

  Shell& shell_;
  ScreenWriter screen_;
  // Number of the main menu position shown or, in submenu mode, of the submenu entry; both count
  // from 1.
  int shown_ = 1;
  // Typed text, indexed by EditField. It outlasts a change of field and is emptied by show().
  std::array<std::string, EDIT_FIELD_COUNT> proposed_{};
  EditField active_ = EditField::NAME;
  // Title taken on attaching; it forms the submenu heading, and save() writes it back to the
  // parent.
  std::string parentTitle_;
};

}  // namespace

Next openEditScreen(Shell& shell, int position) {
  if (position == 0) return Next::to(Place::MAIN_MENU);
  if (shell.mousePresent) hideMousePointer(shell);
  // Entries left from an earlier visit must not show up in a new submenu; index 0 is not used.
  for (int i = 1; i <= SUBMENU_SIZE; ++i) shell.submenu[static_cast<std::size_t>(i)] = SubmenuItem{};
  // Every visit starts in main mode.
  shell.submenuModeParent = 0;
  // Set before run(), because drawScreen() takes the first shown number from it.
  shell.selectedPosition = position;
  return EditScreen(shell).run();
}

}  // namespace orb
