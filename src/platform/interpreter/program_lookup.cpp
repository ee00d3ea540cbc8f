/*
 * Turns a command word into a host file by comparing candidate names with host folder listings,
 * since DOS ignores case and the host may not. findProgram separates the word into directory and
 * name and chooses which DOS directories to try, and findIn maps one of them to a host folder and
 * tries the extensions there. No listing is kept between calls, so files added or removed since
 * are seen at the next lookup. The COMSPEC comparison stands apart: it works on the two strings
 * alone and reads no folder.
 */
#include "platform/interpreter/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <vector>

#include "platform/dos_error.h"
#include "platform/dos_name.h"
#include "platform/interpreter/command_line.h"

namespace fs = std::filesystem;

namespace platform::interpreter {
namespace {

struct Extension {
  const char* text;
  ProgramKind kind;
};
// The order holds within one directory only: findIn finishes a directory before the next is tried,
// so X.BAT in the current directory wins over X.COM on the PATH.
constexpr std::array<Extension, 3> EXTENSIONS{{
    {".COM", ProgramKind::COM},
    {".EXE", ProgramKind::EXE},
    {".BAT", ProgramKind::BAT},
}};

// The file name part of a DOS path.
std::string_view fileName(std::string_view path) {
  const auto cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The names in a host folder, read once for all the extensions tried
// there; nothing when it is no folder.
struct FolderEntry {
  std::string name;
  // Some file systems report no type; isFile then has to ask stat.
  unsigned char type = DT_UNKNOWN;
};

std::optional<std::vector<FolderEntry>> readFolder(const fs::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* entry = ::readdir(listing)) entries.push_back({entry->d_name, entry->d_type});
  ::closedir(listing);
  return entries;
}

// The entry DOS takes for the name: the one spelt as given, else the one in
// upper case, else the first that differs only in case.
const FolderEntry* entryNamed(const std::vector<FolderEntry>& entries, const std::string& name) {
  const std::string upperName = upper(name);
  // Points into the caller's vector, so it is good only while that stays unchanged. For "orb.EXE",
  // "Orb.exe" is taken first and then gives way to "ORB.EXE", while a later "oRb.exe" changes
  // nothing.
  const FolderEntry* found = nullptr;
  for (const auto& entry : entries) {
    if (entry.name == name) return &entry;
    if (!sameDosName(entry.name, name)) continue;
    if (entry.name == upperName || !found) found = &entry;
  }
  return found;
}

// A file, or a link to one; a folder is no program.
bool isFile(const fs::path& folder, const FolderEntry& entry) {
  if (entry.type == DT_REG) return true;
  if (entry.type == DT_DIR) return false;
  // Links and unknown types are left. stat follows a link, so one to a folder or to nothing is
  // refused.
  struct stat st {};
  return ::stat((folder / entry.name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// In the directory, or the current one when it is "".
std::optional<FoundProgram> findIn(const DosFiles& files, const std::string& directory,
                                   std::string_view name) {
  // "C:\ORB" needs a backslash before the name; "C:\" does not, and "C:" must not get one, or a
  // path relative to the drive's current directory would start at its root.
  const std::string prefix =
      directory.empty() ? std::string()
                        : directory + (directory.back() == '\\' || directory.back() == ':' ? "" : "\\");
  const std::string given = upper(name);
  const auto dot = given.rfind('.');
  fs::path folder;
  try {
    folder = files.hostPath(directory.empty() ? files.currentDirectory() : directory);
  } catch (const DosError&) {
    return std::nullopt;
  }
  // Read at the first candidate, so a word such as X.TXT, whose extension matches none of the
  // three, costs no folder read.
  std::optional<std::vector<FolderEntry>> entries;
  for (const auto& extension : EXTENSIONS) {
    std::string candidate;
    if (dot == std::string::npos) {
      candidate = std::string(name) + extension.text;
    } else if (given.substr(dot) == extension.text) {
      candidate = std::string(name);
    } else {
      continue;
    }
    if (!entries) entries = readFolder(folder);
    // A folder that cannot be opened holds no program; findProgram then goes on to the next PATH
    // entry.
    if (!entries) return std::nullopt;
    const FolderEntry* entry = entryNamed(*entries, candidate);
    if (!entry || !isFile(folder, *entry)) continue;
    try {
      return FoundProgram{upper(files.absolute(prefix + candidate).text()), extension.kind,
                          folder / entry->name, directory.empty()};
    } catch (const DosError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundProgram> findProgram(const DosFiles& files, std::string_view word,
                                        std::string_view pathVariable) {
  if (word.empty()) return std::nullopt;
  const std::string_view name = fileName(word);
  if (name.empty()) return std::nullopt;
  // The directory part keeps its separator: "C:\ORB\ORB" is looked up as "C:\ORB\" and "ORB".
  if (name.size() != word.size()) {
    return findIn(files, std::string(word.substr(0, word.size() - name.size())), name);
  }
  if (auto here = findIn(files, "", name)) return here;
  std::size_t start = 0;
  // The last entry sets start to size + 1, which ends the loop. Empty entries must be skipped,
  // because findIn takes "" for the current directory.
  while (start <= pathVariable.size()) {
    auto end = pathVariable.find(';', start);
    if (end == std::string_view::npos) end = pathVariable.size();
    const std::string directory = trim(pathVariable.substr(start, end - start));
    if (!directory.empty()) {
      if (auto found = findIn(files, directory, name)) return found;
    }
    start = end + 1;
  }
  return std::nullopt;
}

bool namesCommandInterpreter(std::string_view word, std::string_view comspec) {
  if (word.empty() || comspec.empty()) return false;
  const std::string typed = upper(word);
  const std::string named = upper(comspec);
  if (typed == named) return true;
  const std::string typedName(fileName(typed));
  const std::string namedName(fileName(named));
  if (typedName == namedName) return true;
  // An extension that was typed has to match: COMMAND.EXE is not COMMAND.COM.
  if (typedName.find('.') != std::string::npos) return false;
  return namedName.substr(0, namedName.rfind('.')) == typedName;
}

}  // namespace platform::interpreter
