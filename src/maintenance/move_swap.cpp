#include "maintenance/move_swap.h"

#include <string>
#include <utility>

#include "maintenance/position_dialogue.h"
#include "maintenance/setup_save.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"
#include "screen/screen_writer.h"
#include "submenu/submenu_file.h"

namespace orb {
namespace {

// A temporary name in the shell's directory that holds no file yet, so that
// a file someone left there (perhaps a submenu parked by a swap that failed
// half way) is never replaced.
std::string freeTemporaryName(Shell& shell) {
  std::string name = "tmp";
  for (int n = 1; shell.pc.files.fileExists(dataFile(shell.settings, name)); ++n)
    name = "tmp" + std::to_string(n);
  return name;
}

bool submenuFileFound(Shell& shell, int position) {
  return findFileOnPath(shell.pc, submenuFileName(position)) == FOUND;
}

std::string submenuPath(const Shell& shell, int position) {
  return dataFile(shell.settings, submenuFileName(position));
}

// Renames a file of the shell's directory, normal before and read-only after.
void renameReadOnly(Shell& shell, const std::string& from, const std::string& to) {
  fileAttributes(shell.pc, from, platform::attr::NORMAL);
  shell.pc.files.renameFile(from, to);
  fileAttributes(shell.pc, to, platform::attr::READ_ONLY);
}

bool& pendingDeletion(Shell& shell, int position) {
  return shell.pendingSubmenuDeletion[static_cast<std::size_t>(position)];
}

// Gives the submenu file of one position the name of another's. A file
// already under that name belongs to contents being replaced, so it goes
// first. A deletion waiting for the next save follows the file it was meant for.
void carrySubmenuFile(Shell& shell, int from, int to) {
  const std::string target = submenuPath(shell, to);
  if (shell.pc.files.fileExists(target)) {
    fileAttributes(shell.pc, target, platform::attr::NORMAL);
    shell.pc.files.deleteFile(target);
  }
  renameReadOnly(shell, submenuPath(shell, from), target);
  pendingDeletion(shell, to) = pendingDeletion(shell, from);
  pendingDeletion(shell, from) = false;
}

void showSavingBox(Shell& shell, const char* message) {
  ScreenWriter screen(shell.pc.console, shell.settings.activeColors);
  screen.box(9, 25, 13, 54);
  screen.write(11, 29, message, screen.high());
  showWorkingText(shell);
}

Next storeInMemory(Shell& shell) {
  shell.unsavedChanges = true;
  return Next::to(Place::MAIN_MENU);
}

}  // namespace

Next movePositions(Shell& shell) {
  const std::optional<PositionChoice> choice = runPositionDialogue(shell, MOVE_DIALOGUE);
  if (!choice) return Next::to(Place::MAIN_MENU);
  const int source = choice->first;
  const int target = choice->second;
  MenuPosition& from = shell.positions[static_cast<std::size_t>(source)];
  shell.positions[static_cast<std::size_t>(target)] = from;
  from = MenuPosition{};
  if (choice->answer == Answer::STORE) return storeInMemory(shell);

  showSavingBox(shell, "Saving Move...");
  if (submenuFileFound(shell, source)) carrySubmenuFile(shell, source, target);
  return saveNewSetup(shell);
}

Next swapPositions(Shell& shell) {
  const std::optional<PositionChoice> choice = runPositionDialogue(shell, SWAP_DIALOGUE);
  if (!choice) return Next::to(Place::MAIN_MENU);
  const int a = choice->first;
  const int b = choice->second;
  MenuPosition& first = shell.positions[static_cast<std::size_t>(a)];
  MenuPosition& second = shell.positions[static_cast<std::size_t>(b)];
  std::swap(first.title, second.title);
  std::swap(first.directory, second.directory);
  std::swap(first.execution, second.execution);
  std::swap(first.protectionMark, second.protectionMark);
  // Store is only offered without submenus, so both marks are empty here.
  if (choice->answer == Answer::STORE) return storeInMemory(shell);

  showSavingBox(shell, "Saving Swap...");
  // The files follow the marks as they stood before the swap.
  const bool aMarked = first.submenuMark == "@";
  const bool bMarked = second.submenuMark == "@";
  if (aMarked && bMarked) {
    // b's file waits under a temporary name while a's takes b's name. When
    // b's file is missing, bringing the temporary one back fails as missing.
    const std::string parked = dataFile(shell.settings, freeTemporaryName(shell));
    const std::string aPath = submenuPath(shell, a);
    const std::string bPath = submenuPath(shell, b);
    if (submenuFileFound(shell, b)) {
      fileAttributes(shell.pc, bPath, platform::attr::NORMAL);
      shell.pc.files.renameFile(bPath, parked);
    }
    if (submenuFileFound(shell, a)) renameReadOnly(shell, aPath, bPath);
    shell.pc.files.renameFile(parked, aPath);
    fileAttributes(shell.pc, aPath, platform::attr::READ_ONLY);
    std::swap(pendingDeletion(shell, a), pendingDeletion(shell, b));
  } else if (bMarked) {
    if (submenuFileFound(shell, b)) carrySubmenuFile(shell, b, a);
  } else if (aMarked) {
    if (submenuFileFound(shell, a)) carrySubmenuFile(shell, a, b);
  }
  std::swap(first.submenuMark, second.submenuMark);
  return saveNewSetup(shell);
}

}  // namespace orb
