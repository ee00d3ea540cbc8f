// The state the shell's screens share for the whole run: one object, owned
// by the screen loop and passed by reference to every screen.
#pragma once

#include <array>
#include <set>
#include <string>

#include "core/menu_model.h"
#include "platform/pc.h"

namespace orb {

struct SubmenuItem {
  std::string name;       // "" marks an empty entry
  std::string directory;
  std::string execution;  // a final "+" asks for a pause
};
constexpr int SUBMENU_SIZE = 5;
using SubmenuTable = std::array<SubmenuItem, SUBMENU_SIZE + 1>;  // items 1 to 5

// What a launch starts, from a main-menu position or a submenu entry.
struct LaunchRequest {
  std::string programName;
  std::string directory;
  std::string command;  // without the final "+"
  bool pause = false;
  std::string loggedTitle;
  std::string protectionMark;
};

struct Shell {
  explicit Shell(platform::Pc& machine) : pc(machine) {}

  platform::Pc& pc;  // Invariant: borrowed, outlives the shell.

  ShellSettings settings;
  PositionTable positions{};
  PasswordState password;
  SubmenuTable submenu{};

  platform::DosVersion dosVersion;
  bool mousePresent = false;  // the mouse flag
  bool unsavedChanges = false;
  bool screenServiceInstalled = false;

  // Main menu, kept across its drawings.
  int selectedPosition = 1;
  std::string typedNumber;
  bool logRemark = false;

  // One insert mode for every field of the run; overwrite at start.
  bool insertMode = false;

  // Edit screen: submenu deletions waiting for the next setup save, and the
  // parent position while submenu mode is active (0 otherwise).
  std::array<bool, POSITION_COUNT + 1> pendingSubmenuDeletion{};
  int submenuModeParent = 0;

  // Data files that failed to load in this run (upper-case DOS names): the
  // next save of one keeps it first.
  std::set<std::string> unreadableFiles;

  // Where the error trap resumes.
  bool printOutActive = false;
  bool runDirectoryCheck = false;
};

}  // namespace orb
