// The DOS environment handed from the command interpreter to the programs
// it starts, through the machine file ENVIRON.BLK (the block a DOS program
// finds at its environment segment).
#pragma once

#include <filesystem>
#include <optional>

#include "platform/dos_environment.h"

namespace platform::host {

// Replaces the file in the machine folder whole; throws DosError when it
// cannot be written.
void writeEnvironmentFile(const std::filesystem::path& machineFolder,
                          const DosEnvironment& environment);
// A missing or unreadable file reads as an empty environment.
DosEnvironment readEnvironmentFile(const std::filesystem::path& machineFolder);
// The same, but nullopt when no environment was handed over: the file is
// not there.
std::optional<DosEnvironment> readHandedEnvironment(const std::filesystem::path& machineFolder);

}  // namespace platform::host
