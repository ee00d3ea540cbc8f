/*
 * Resolves a command word to an executable file. A word with a slash is checked as a path and
 * never searched for; any other word is tried in the PATH folders from left to right, and the
 * first match wins. The PATH comes from the environment passed in, not from this process.
 */
#include "platform/host/host_executable.h"

#include <unistd.h>

#include <string_view>

namespace fs = std::filesystem;

namespace platform::host {
namespace {

bool isExecutableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::string_view pathOf(const std::vector<std::string>& environment) {
  // The first PATH entry wins. The returned view points into that string, so the vector must
  // outlive the view.
  for (const auto& entry : environment)
    if (entry.starts_with("PATH=")) return std::string_view(entry).substr(5);
  return {};
}

}  // namespace

std::optional<fs::path> findHostExecutable(const std::string& word, const fs::path& directory,
                                           const std::vector<std::string>& environment) {
  if (word.empty()) return std::nullopt;
  if (word.find('/') != std::string::npos) {
    const fs::path named = fs::path(word).is_absolute() ? fs::path(word) : directory / word;
    if (isExecutableFile(named)) return named;
    return std::nullopt;
  }
  std::string_view rest = pathOf(environment);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty entry is the working directory, as the host shell takes it.
    const fs::path candidate = (folder.empty() ? directory : fs::path(folder)) / word;
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace platform::host
