/*
 * Starts a program by leaving the shell and having the interpreter run a batch file. launchEntry
 * first asks about unsaved edits, the remark and the password, and each answer may send control
 * elsewhere before the batch file or the log is touched. Then it checks the directory, writes both
 * files, places the command in the keyboard buffer and ends, so that the interpreter reads it as
 * typed input. The two public dialogues return an empty optional for "go on" and a Next for "go
 * there instead".
 */
#include "core/launch.h"

#include <cctype>

#include "core/main_data_file.h"
#include "core/password_file.h"
#include "core/run_batch.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "protection/lock_out.h"
#include "protection/password_entry.h"
#include "screen/field_editor.h"
#include "screen/field_keys.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "screen/shared_procedures.h"

namespace orb {
namespace {

// The remark of a launch; nullopt when Esc cancelled it.
std::optional<std::string> askRemark(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.blankRows(22, 24);
  screen.write(22, 3, "Remark: ", screen.norm());
  drawFieldKeys(screen, 23);

  Field field = openField(fields::REMARK, "");
  const platform::Key key = editField(shell, field, fields::REMARK);
  if (key.is(platform::ascii::ESC)) return std::nullopt;
  shell.pc.console.showCursor(false);
  return field.text;
}

// Step 8 of the launch: "orbrun" and CR in the first seven slots of the
// keyboard buffer; the scan-code bytes stay as they are.
void typeRunCommand(Shell& shell) {
  static constexpr char COMMAND[] = "orbrun\r";
  platform::KeyboardBufferImage image = shell.pc.keyboardBuffer.read();
  // Head and tail are offsets as the BIOS counts them, 30 being the first slot. A slot is two
  // bytes, character then scan code, so seven keys put the tail at 44, just behind the CR. The
  // loop stops before the terminating zero of COMMAND.
  image.head = 30;
  image.tail = 30 + 2 * 7;
  for (std::size_t i = 0; i < 7; ++i) image.slots[2 * i] = static_cast<std::uint8_t>(COMMAND[i]);
  shell.pc.keyboardBuffer.write(image);
}

// A directory on a fixed drive must be there before anything starts: the
// interpreter would run the command in the run-time directory instead. A
// disk in A: or B: may still be put in at the prompt orbrun.bat shows.
void checkProgramDirectory(Shell& shell, const std::string& directory) {
  if (directory.empty()) return;
  const platform::DosFiles::DosPath path = shell.pc.files.absolute(directory);
  // The test uses the drive of the resolved path, not the text as it was configured.
  if (path.drive == 'A' || path.drive == 'B') return;
  // A missing drive gives 76, one that is not ready 71.
  shell.pc.files.hostPath(path.text());
  // The call above is made for its drive errors alone, as its result is dropped. What remains to
  // be found is a missing directory, reported under the name as configured.
  if (!shell.pc.files.directoryExists(path.text()))
    throw platform::DosError(platform::err::PATH_NOT_FOUND, directory);
}

}  // namespace

Next launchPosition(Shell& shell, int position) {
  const MenuPosition& p = shell.positions.at(static_cast<std::size_t>(position));
  // A submenu is opened, not launched, so none of the questions is asked and nothing is logged.
  // The pointer is hidden here because launchEntry, which does it for programs, is not reached.
  if (p.submenuMark == "@") {
    if (shell.mousePresent) hideMousePointer(shell);
    return Next::submenu(position);
  }
  return launchEntry(shell, requestForPosition(p));
}

Next launchEntry(Shell& shell, const LaunchRequest& request) {
  if (shell.mousePresent) hideMousePointer(shell);
  if (shell.unsavedChanges) {
    if (auto away = askSaveChanges(shell)) return *away;
  }
  std::string remark;
  // With remarks off the launch is still logged, with an empty remark. Esc gives up the whole
  // launch, whereas an empty field goes on.
  if (shell.logRemark) {
    auto typed = askRemark(shell);
    if (!typed) return Next::to(Place::MAIN_MENU);
    remark = *typed;
  }
  // Both conditions are needed: protection switched on and this entry marked.
  if (shell.password.protectionOn() && request.protectionMark == "#") {
    if (auto away = askPassword(shell)) return *away;
  }
  // Checked before the first write, so a launch that fails here leaves neither a new batch file
  // nor a log entry.
  checkProgramDirectory(shell, request.directory);
  // Rewritten at every launch and read once: whole, but not worth a flush.
  shell.pc.files.writeFile(RUN_BATCH_NAME, runBatchText(request, shell.settings),
                           platform::FileAccess::KEEP,
                           platform::Durability::WORKING_FILE);
  // One reading of the clock serves the log's name and its entry, so the two agree even around
  // midnight.
  const platform::DateTime now = shell.pc.clock.now();
  shell.pc.files.appendFile(dataFile(shell.settings, usageLogName(now)),
                            usageLogEntry(request.loggedTitle, remark, now));
  ScreenWriter(shell.pc.console, shell.settings.activeColors).clear();
  // Must follow the last prompt of the launch, since a key read after this point would take the
  // command's characters.
  typeRunCommand(shell);
  removeScreenService(shell);
  return Next::to(Place::END);
}

std::optional<Next> askPassword(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  int wrong = 0;
  screen.box(9, 25, 13, 54);
  for (;;) {
    drawPasswordPrompt(shell, 11, 29, 27, 50);
    auto entry = readPasswordEntry(shell, 11, 41, EscKey::CANCELS);
    if (!entry) return Next::to(Place::MAIN_MENU);
    if (passwordMatches(shell.password, *entry)) {
      shell.password.knownPassword = *entry;
      return std::nullopt;
    }
    // wrong counts the failures before this one: the first two raise it to 1 and 2 and prompt
    // again, the third finds 2 and locks out.
    if (wrong == 2) return lockOut(shell);
    ++wrong;
    alertSound(shell);
  }
}

std::optional<Next> askSaveChanges(Shell& shell) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  alertSound(shell);
  screen.box(8, 25, 14, 54);
  screen.write(9, 27, "Program Information Edit,", screen.other());
  screen.write(10, 27, "Move, or Swap", screen.other());
  screen.write(11, 27, "was stored in memory,", screen.other());
  screen.write(12, 27, "but not saved to disk.", screen.other());
  screen.write(13, 27, "Save? Ignore? Return?", screen.norm());
  screen.write(13, 27, "S", screen.border());
  screen.write(13, 33, "I", screen.border());
  screen.write(13, 41, "R", screen.border());
  for (;;) {
    const platform::Key key = shell.pc.keyboard.read();
    const int answer = std::toupper(key.ch());
    // Extended keys are turned away before the switch, so whatever ch gives for them cannot count
    // as an answer.
    if (key.isExtended()) {
      alertSound(shell);
      continue;
    }
    switch (answer) {
      case 'S':
        // If the save throws, the flag below is not cleared and the changes still count as
        // unsaved.
        saveMainDataFile(shell, shell.settings.positionCount,
                         platform::attr::READ_ONLY | platform::attr::HIDDEN);
        screen.write(25, 3, std::string(76, ' '), screen.back());
        shell.unsavedChanges = false;
        return std::nullopt;
      case 'I':
        // The flag stays set, because ignoring the question does not put the changes on disk.
        return std::nullopt;
      case 'R':
        return Next::to(Place::MAIN_MENU);
      default:
        alertSound(shell);
    }
  }
}

}  // namespace orb
