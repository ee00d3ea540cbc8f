/*
 * Reads AUTOEXEC.BAT into the state, lists it while extending its path lines in memory, and writes
 * to disk only after the user chooses to save. Every run reads the file afresh, so changes left in
 * memory by a cancelled listing are dropped. What the listing announces and what is saved agree
 * because both depend on endsWithOm and autoexecHasPath. When there is no file to edit, a short
 * new one is written instead.
 */
#include "installer/edit_autoexec.h"

#include <vector>

#include "installer/autoexec_lines.h"
#include "installer/installer_screen.h"
#include "platform/dos_error.h"

namespace orbinst {
namespace {

// Once the cursor is below this row, the listing asks before it goes on. The test is made once for
// each line of the file, although a path line takes further rows for its examination and its new
// text.
constexpr int LAST_LISTING_ROW = 22;

// SHOWN leads to the save question, ALREADY_IN_PATH back to the menu, and CANCELLED back to the
// system files step. With the last two nothing has been written to disk.
enum class Listing { SHOWN, ALREADY_IN_PATH, CANCELLED };

// Lines 1 to 9 get one more blank, so that the numbers line up.
void writeLineNumberPad(platform::Pc& pc, std::size_t n) {
  if (n < 10) write(pc, " ");
}

void tellAlreadyInPath(const std::string& directory, platform::Pc& pc) {
  newline(pc);
  newline(pc);
  write(pc, "Your path statement in AUTOEXEC.BAT contains ");
  write(pc, directory);
  write(pc, "as a subdirectory already. Either you have installed the ORBISEL");
  write(pc, "already, or you use the ");
  write(pc, directory);
  write(pc, " subdirectory for other.");
  write(pc, "purposes.");
  write(pc, "Any key to return to Install Menu Screen.");
  newline(pc);
  waitForKey(pc);
}

// Shows the lines from row 5 on, extending every PATH line in state.
Listing listLines(InstallerState& state, platform::Pc& pc) {
  const std::string& directory = state.installDirectory;
  std::vector<std::string>& lines = state.autoexecLines;
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    // A reference, so that the extension below changes the line in the state, which is what
    // saveAutoexec writes.
    std::string& line = lines[n - 1];
    writeLineNumberPad(pc, n);
    if (pc.console.row() > LAST_LISTING_ROW) {
      write(pc, "The screen is going to scroll off now. Examine the contents.");
      write(pc, "AUTOEXEC.BAT contents OK as above? -> [M]ore or [C]ancel ?");
      const char answer = upperOf(waitForKey(pc));
      if (answer == 'M') {
        clearScreen(pc);
      } else if (answer == 'C') {
        return Listing::CANCELLED;
      } else {
        bell(pc);
      }
    }
    write(pc, numberText(static_cast<long long>(n)) + ":  " + line);
    newline(pc);
    const bool pathLine = isPathLine(line);
    if (!pathLine && !isSetPathLine(line)) continue;

    // A SET PATH= line is extended too, or it would replace at boot the
    // PATH put on top; only a PATH line saves that one.
    if (pathLine) state.autoexecHasPath = true;
    write(pc, "Examining path statement");
    // p counts from 1, as namesDirectoryAt expects, and one dot is written for each position.
    // "PATH C:\DOS" has 11 characters, so p runs from 4 to 12 and the last pass only writes its
    // dot and leaves.
    for (std::size_t p = 4;; ++p) {
      write(pc, ".");
      if (p > line.size()) break;
      if (namesDirectoryAt(line, p, directory)) {
        tellAlreadyInPath(directory, pc);
        return Listing::ALREADY_IN_PATH;
      }
    }
    newline(pc);
    line = extendedPathLine(line, directory);
    write(pc, "New " + numberText(static_cast<long long>(n)) + ": " + line);
    newline(pc);
  }
  return Listing::SHOWN;
}

void saveAutoexec(InstallerState& state, platform::Pc& pc) {
  const std::string name = autoexecName(state);
  // The backup is the old file byte for byte, whatever its line ends.
  pc.files.writeFile(autoexecBackupName(state), pc.files.readFile(name));
  // Runs after the backup, so a failed backup throws while the boot file is still untouched. The
  // new text lacks whatever followed an end-of-file character, because splitLines cut it off; the
  // backup still has it.
  pc.files.writeFile(name, savedAutoexecText(state.autoexecLines, state.autoexecHasPath,
                                             state.installDirectory));
  write(pc, "AUTOEXEC.BAT is modified and backed up as AUTOEXEC.ORB. Any key to continue.");
  waitForKey(pc);
}

}  // namespace

std::string autoexecName(const InstallerState& state) {
  return std::string{state.autoexecDrive} + ":\\autoexec.bat";
}

std::string autoexecBackupName(const InstallerState& state) {
  return std::string{state.autoexecDrive} + ":\\autoexec.orb";
}

Place editAutoexec(InstallerState& state, platform::Pc& pc) {
  clearScreen(pc);
  writeAt(pc, 2, 1, "Scanning for AUTOEXEC.BAT...");
  const std::string name = autoexecName(state);
  // If the read throws, the reset two lines down is skipped, so the trap finds this context and
  // can tell what was being done.
  state.trapContext = TrapContext::SCANNING_AUTOEXEC;
  const std::string text = pc.files.readFile(name);
  state.trapContext = TrapContext::NONE;
  state.autoexecLines = splitLines(text);
  state.autoexecHasPath = false;
  // Checked before the listing, so a file with too many lines ends in the trap with nothing shown
  // or changed.
  if (state.autoexecLines.size() > MAX_AUTOEXEC_LINES)
    throw platform::DosError(platform::err::SUBSCRIPT_OUT_OF_RANGE, name);

  writeAt(pc, 4, 1, "Line Contents");
  newline(pc);
  switch (listLines(state, pc)) {
    case Listing::SHOWN: break;
    case Listing::ALREADY_IN_PATH: return Place::MENU;
    case Listing::CANCELLED: return Place::SYSTEM_FILES;
  }

  // The number OM takes in the listing. A PATH line to be put on top is announced separately and
  // shifts none of these numbers.
  const std::size_t next = state.autoexecLines.size() + 1;
  if (!endsWithOm(state.autoexecLines)) {
    writeLineNumberPad(pc, next);
    write(pc, numberText(static_cast<long long>(next)) + ":  OM");
    newline(pc);
  }
  if (!state.autoexecHasPath) {
    write(pc, "'PATH " + state.installDirectory + "' will be inserted on top.");
    newline(pc);
  }
  newline(pc);
  write(pc, "AUTOEXEC.BAT contents OK as above? -> [S]ave or [C]ancel ?");
  newline(pc);
  for (;;) {
    const char answer = upperOf(waitForKey(pc));
    if (answer == 'S') break;
    if (answer == 'C') return Place::MENU;
    bell(pc);
  }
  saveAutoexec(state, pc);
  // Reached only when both files were written, since a failed write throws past it.
  state.marks[5] = true;
  return Place::MENU;
}

Place createAutoexec(InstallerState& state, platform::Pc& pc) {
  // Makes no backup, unlike saveAutoexec.
  pc.files.writeFile(autoexecName(state), newAutoexecText(state.installDirectory));
  write(pc, "AUTOEXEC.BAT created. Any key to return.");
  waitForKey(pc);
  state.marks[5] = true;
  return Place::MENU;
}

}  // namespace orbinst
