// Whether a word names a host executable: a host path to one (holding a
// '/'), or a name found in a folder of the host PATH. Shell builtins and
// aliases are not executables.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// The executable the word names, looked up from the directory with the
// environment's PATH; nothing when there is none.
std::optional<std::filesystem::path> findHostExecutable(const std::string& word,
                                                        const std::filesystem::path& directory,
                                                        const std::vector<std::string>& environment);

}  // namespace platform::host
