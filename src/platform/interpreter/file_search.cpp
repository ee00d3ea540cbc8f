/*
 * Wildcard searches run from splitPattern(), which cuts a typed path at its last separator, to
 * findFiles(), which lists that directory, drops entries by attribute and pattern, and sorts the
 * rest. Matching and renaming cut names into the same two parts and treat each part alone, so a
 * star in the name does not reach into the extension. New names from appliedPattern() leave
 * through dosName(), which asks fitsEightDotThree() whether upper case applies.
 */
#include "platform/interpreter/file_search.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/dos_error.h"
#include "platform/interpreter/command_line.h"

namespace platform::interpreter {
namespace {

struct Parts {
  std::string_view name;
  std::string_view extension;
};

Parts splitName(std::string_view text) {
  const auto dot = text.rfind('.');
  // A leading dot belongs to the name: .profile is all name with no extension, while A.B.C splits
  // into A.B and C.
  if (dot == std::string_view::npos || dot == 0) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

bool sameLetter(char a, char b) {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool matchesPart(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  for (char p : pattern) {
    // Whatever follows the star in this part is ignored, so A*Z matches ABC too.
    if (p == '*') return true;
    if (p == '?') {
      if (t < text.size()) ++t;
      continue;
    }
    if (t >= text.size() || !sameLetter(text[t], p)) return false;
    ++t;
  }
  return t == text.size();
}

std::string appliedPart(std::string_view old, std::string_view pattern) {
  std::string out;
  // The index counts in the pattern and the old name alike: ?B* applied to README takes R, puts B
  // in place of E and adds ADME, giving RBADME.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return out + std::string(i < old.size() ? old.substr(i) : "");
    if (pattern[i] == '?') {
      if (i < old.size()) out += old[i];
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::string appliedPattern(std::string_view oldName, std::string_view pattern) {
  const Parts old = splitName(oldName);
  const Parts wanted = splitName(pattern);
  const std::string name = appliedPart(old.name, wanted.name);
  const std::string extension = appliedPart(old.extension, wanted.extension);
  return dosName(extension.empty() ? name : name + "." + extension);
}

bool hasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool matchesPattern(std::string_view name, std::string_view pattern) {
  // The dot entries are settled before the split; otherwise a lone ? would match the entry . as a
  // one-character name.
  if (name == "." || name == "..") return pattern == name || pattern == "*.*" || pattern == "*";
  const Parts n = splitName(name);
  const Parts p = splitName(pattern);
  return matchesPart(n.name, p.name) && matchesPart(n.extension, p.extension);
}

SearchPattern splitPattern(std::string_view dosPath) {
  const auto cut = dosPath.find_last_of("\\/:");
  if (cut == std::string_view::npos) return {{}, std::string(dosPath)};
  return {std::string(dosPath.substr(0, cut + 1)), std::string(dosPath.substr(cut + 1))};
}

std::vector<FoundFile> findFiles(const DosFiles& files, const SearchPattern& pattern,
                                 bool withDirectories) {
  std::vector<FoundFile> found;
  std::vector<DosFiles::Entry> entries;
  try {
    // The listing names its entries under the absolute path: "D:" is D's
    // current directory, not its root.
    entries = files.listDirectory(
        files.absolute(pattern.directory.empty() ? "." : pattern.directory).text());
  } catch (const DosError& error) {
    // Other DosErrors become an empty result, so callers cannot tell a failed listing from no
    // match.
    if (error.code() == err::DISK_NOT_READY) throw;
    return found;
  }
  for (const auto& entry : entries) {
    if (entry.attributes & attr::HIDDEN) continue;
    if ((entry.attributes & attr::DIRECTORY) && !withDirectories) continue;
    if (!matchesPattern(entry.name, pattern.name)) continue;
    found.push_back({entry.name, entry.attributes});
  }
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
    return upper(a.name) < upper(b.name);
  });
  return found;
}

bool fitsEightDotThree(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return !name.empty();
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  // The length test alone would pass A.B.C, whose text after the first dot is B.C, three
  // characters long.
  if (dot != std::string_view::npos && extension.find('.') != std::string_view::npos) return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Spaces, control characters and bytes above ASCII fail here, so dosName() leaves such a name
    // in the host's spelling.
    if (u <= 32 || u >= 127 || std::strchr("\"*?<>|+=;,[]:/\\", c) != nullptr) return false;
  }
  return true;
}

std::string dosName(std::string_view hostName) {
  return fitsEightDotThree(hostName) ? upper(hostName) : std::string(hostName);
}

}  // namespace platform::interpreter
