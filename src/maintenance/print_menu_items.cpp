/*
 * Prints the settings and the menu positions, with the items read from their submenu files, as
 * paged text for the printer. run() writes the header and the settings, lets printPosition() take
 * the positions in rising order, and closes with a rule and a form feed. The paging rests on
 * lineCount_: printBlock() raises it, pageFull() tests it and newPage() sets it back, while text
 * sent through line() alone is not counted.
 */
#include "maintenance/print_menu_items.h"

#include <string>
#include <string_view>

#include "core/main_data_file.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "submenu/submenu_file.h"

namespace orb {
namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view FORM_FEED = "\x0C";
constexpr int FIRST_HEADER_LINES = 12;
constexpr int LATER_HEADER_LINES = 9;
constexpr int BLOCK_LINES = 3;

constexpr int MARGIN = 6;  // print column of the header and the positions
constexpr int POSITION_VALUES = 30;
constexpr int ITEM_INDENT = 13;
constexpr int ITEM_VALUES = 36;

// Pads the line with blanks up to print column `column` (1-based), as TAB does.
std::string& tab(std::string& line, int column) {
  // Column 30 pads to 29 characters, so the next text starts in column 30. A line already that
  // long is left as it is, and the text follows directly.
  const auto width = static_cast<std::size_t>(column - 1);
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}

std::string at(int column, std::string_view text) {
  std::string line;
  tab(line, column) += text;
  return line;
}

class MenuItemsPrint {
 public:
  MenuItemsPrint(Shell& shell, int pageLength) : shell_(shell), pageLength_(pageLength) {}

  void run() {
    printHeader();
    lineCount_ = FIRST_HEADER_LINES;
    const ShellSettings& s = shell_.settings;
    line(at(MARGIN, "Display Type: " + s.displayType + ", Mouse: " + s.mouseType +
                        ", Orbisel Directory: " + s.installDirectory));
    line(at(MARGIN, "Run Time Directory: " + s.runDirectory + " Date Format: " + s.dateFormat +
                        "  Time Format: " + s.timeFormat));
    for (int n = 1; n <= POSITION_COUNT; ++n) printPosition(n);
    line(at(MARGIN, RULE));
    print(FORM_FEED);
  }

 private:
  static constexpr std::string_view RULE =
      "-----------------------------------------------------------------------";
  // From MARGIN, column 6, the 71 characters reach column 76.
  static_assert(RULE.size() == 71);
  // Made when printed: the shell's start builds no text it may never show.
  static std::string title() {
    return std::string("*** ORBISEL VERSION ") + VERSION_TEXT +
           " *** PRINT OUT OF MENU ITEMS & PARAMETERS ***";
  }

  void print(std::string_view bytes) { shell_.pc.printer.write(bytes); }
  void line(const std::string& text) { print(text + std::string(LINE_END)); }

  // With 66 lines a page is full above a count of 60. Page 1 counts from 12 and gets there at 63,
  // after 17 blocks; a later page counts from 9 and needs 18.
  bool pageFull() const { return lineCount_ > pageLength_ - PAGE_BOTTOM_RESERVE; }

  // The page number, the title and the rule; the settings follow on page 1 only.
  void printHeader() {
    line("");
    line(at(MARGIN, "Page # " + numberText(page_)));
    line("");
    line(at(MARGIN, title()));
    line(at(MARGIN, RULE));
    line("");
  }

  void newPage() {
    line(at(MARGIN, RULE));
    print(FORM_FEED);
    ++page_;
    printHeader();
    lineCount_ = LATER_HEADER_LINES;
  }

  void printBlock(int indent, int valueColumn, long long number, const std::string& name,
                  const std::string& directory, const std::string& execution) {
    // BLOCK_LINES must match the three line() calls below, or the page breaks drift.
    lineCount_ += BLOCK_LINES;
    std::string first = at(indent, "Position " + numberText(number));
    tab(first, valueColumn) += "     Name: " + name;
    line(first);
    line(at(valueColumn, "Directory: " + directory));
    line(at(valueColumn, "Execution: " + execution));
  }

  // A position with a submenu starts a new page before its block when the
  // page is full; one without can still fill the page with its block.
  void printPosition(int n) {
    const MenuPosition& p = shell_.positions[static_cast<std::size_t>(n)];
    if (p.submenuMark != "@") {
      printBlock(MARGIN, POSITION_VALUES, n, p.title, p.directory, p.execution);
      // On 66 lines a submenu item may still print at 60 and bring the count to 63; a plain
      // position after it then reaches 66 before this check breaks the page.
      if (pageFull()) newPage();
      return;
    }
    if (pageFull()) newPage();
    printBlock(MARGIN, POSITION_VALUES, n, p.title, p.directory, p.execution);
    // A marked position whose file is not found prints just its own block.
    if (findFileOnPath(shell_.pc, submenuFileName(n)) != FOUND) return;
    const std::string name = dataFile(shell_.settings, submenuFileName(n));
    CommaReader reader(shell_.pc.files.readFile(name), name);
    while (!reader.atEnd()) {
      // A record is one number and three texts, read in this order. Separate statements fix the
      // order, which calls placed in an argument list would not.
      const long long item = reader.readNumber();
      const std::string itemName = reader.readText();
      const std::string directory = reader.readText();
      const std::string execution = reader.readText();
      if (pageFull()) newPage();
      printBlock(ITEM_INDENT, ITEM_VALUES, item, itemName, directory, execution);
    }
  }

  Shell& shell_;
  const int pageLength_;
  int page_ = 1;
  int lineCount_ = 0;
};

}  // namespace

Next printMenuItems(Shell& shell, int pageLength) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(22, 24);
  screen.write(24, 30, "Printing....", screen.other());
  showWorkingText(shell);
  MenuItemsPrint(shell, pageLength).run();
  // A thrown printer fault skips this line, so the flag stays set for the error trap.
  shell.printOutActive = false;
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
