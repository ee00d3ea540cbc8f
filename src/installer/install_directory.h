// The drive-and-subdirectory dialogue of steps [4] and [5]: forms
// installDirectory and dataDirectory from the chosen drive and a
// subdirectory that starts as ORB.
#pragma once

#include <string>
#include <string_view>

#include "installer/installer_state.h"
#include "platform/pc.h"

namespace orbinst {

enum class DirectoryChoice {
  GO_ON,
  REDO,    // the caller starts its own step again from its first screen
  CANCEL,  // back to the menu
};

DirectoryChoice chooseInstallDirectory(InstallerState& state, platform::Pc& pc);

// "C:\ORB" for a subdirectory, "C:" for the root (an empty subdirectory).
std::string installDirectoryOf(char drive, std::string_view subdirectory);
// The prefix of file names: a drive's root "d:\" loses its backslash.
std::string dataDirectoryOf(std::string_view installDirectory);

}  // namespace orbinst
