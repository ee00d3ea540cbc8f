// DIR [name] [/W] [/P]: the DOS listing of a directory, or of the files a
// pattern matches.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/commands/volume.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace fs = std::filesystem;

namespace platform::interpreter::commands {
namespace {

constexpr int LINES_PER_SCREEN = 23;
constexpr std::size_t WIDE_COLUMN = 16;
constexpr int WIDE_COLUMNS = 5;

struct Listed {
  std::string name;  // as the host spells it
  bool directory = false;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
};

// Lines of the listing, with a pause after each screenful under /P.
class Pager {
 public:
  Pager(Interpreter& in, bool pausing, std::string directory)
      : in_(in), pausing_(pausing), directory_(std::move(directory)) {}
  void line(std::string_view text) {
    if (pausing_ && lines_ == LINES_PER_SCREEN) {
      in_.write(message::PRESS_ANY_KEY);
      in_.readKey();
      in_.write("\n(continuing " + directory_ + ")\n");
      // The heading just written takes up a line of the new screen, so 22 more lines follow before
      // the next pause.
      lines_ = 1;
    }
    in_.writeLine(text);
    ++lines_;
  }

 private:
  Interpreter& in_;
  bool pausing_;
  std::string directory_;
  int lines_ = 0;
};

std::string dateAndTime(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  // Twelve-hour clock: hour 0 shows as 12 with a, hour 12 as 12 with p, hour 15 as 3 with p.
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
  return text;
}

// NAME     EXT in their columns; a name that does not fit 8.3 as it is.
std::string nameColumns(const std::string& name) {
  // These names keep their spelling and are padded to 12, the same width as 8 + 1 + 3 below; a
  // longer one is not cut and moves the rest of its line to the right. The dot entries must go
  // this way, because splitting them at the dot would leave an empty base.
  if (!fitsEightDotThree(name) || name == "." || name == "..") {
    std::string out = name;
    if (out.size() < 12) out.resize(12, ' ');
    return out;
  }
  const std::string shown = upper(name);
  const auto dot = shown.find('.');
  std::string base = shown.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : shown.substr(dot + 1);
  // README.TXT becomes README with two blanks, then the separating blank, then TXT. Without a dot
  // the whole name is the base and the extension is three blanks.
  base.resize(8, ' ');
  extension.resize(3, ' ');
  return base + " " + extension;
}

std::string longLine(const Listed& entry) {
  std::string size;
  if (entry.directory) {
    size = " <DIR>        ";
  } else {
    size = withSeparators(entry.size);
    // The test also protects the subtraction, which is unsigned and would wrap for a text longer
    // than 14.
    if (size.size() < 14) size.insert(0, 14 - size.size(), ' ');
  }
  return nameColumns(entry.name) + size + " " + dateAndTime(entry.modified);
}

std::string wideName(const Listed& entry) {
  const std::string name = dosName(entry.name);
  return entry.directory ? "[" + name + "]" : name;
}

// The directory and pattern a DIR argument names: a directory lists all
// its files, a name without an extension all extensions.
SearchPattern patternOf(const DosFiles& files, const std::string& target) {
  if (target.empty()) return {"", "*.*"};
  const char last = target.back();
  if (last == ':' || last == '\\' || last == '/') return {target, "*.*"};
  // Asked before the name is treated as a pattern: if SUB is a directory its files are listed, and
  // only otherwise does SUB become SUB.* further down.
  if (!hasWildcards(target) && files.directoryExists(target)) return {target + "\\", "*.*"};
  SearchPattern pattern = splitPattern(target);
  // Any dot in the name prevents the addition, so README gets .* while README. stays as typed.
  if (pattern.name.find('.') == std::string::npos) pattern.name += ".*";
  return pattern;
}

}  // namespace

void dir(Interpreter& in, std::string_view tail) {
  const auto checked = checkedArguments(in, tail, "WP", 0, 1);
  if (!checked) return;
  const Arguments& arguments = *checked;
  DosFiles& files = in.files();
  const SearchPattern pattern = patternOf(files, arguments.names.empty() ? "" : arguments.names[0]);
  DosFiles::DosPath directory;
  try {
    directory = files.absolute(pattern.directory.empty() ? "." : pattern.directory);
  } catch (const DosError&) {
    in.writeLine(message::FILE_NOT_FOUND);
    return;
  }
  if (!files.driveExists(directory.drive)) {
    in.writeLine(message::INVALID_DRIVE);
    return;
  }
  const std::string shownDirectory = upper(directory.text());
  // volumeText throws for a drive that exists but is not ready. Nothing here catches that, so the
  // error goes to the caller of the command.
  in.write("\n" + volumeText(files, directory.drive));
  in.writeLine(" Directory of " + shownDirectory);
  in.writeLine("");

  std::vector<Listed> listed;
  // A directory that does not exist leaves the list empty and so ends in the same message as a
  // pattern without matches, after the heading has been written.
  if (files.directoryExists(shownDirectory)) {
    const fs::path host = files.hostPath(shownDirectory);
    // The root has no components and therefore no dot entries. Elsewhere they are added by hand
    // ahead of the found files, and have to match the pattern like other names.
    if (!directory.components.empty()) {
      for (const char* dots : {".", ".."})
        if (matchesPattern(dots, pattern.name)) listed.push_back({dots, true, 0, 0});
    }
    for (const auto& found : findFiles(files, pattern, true))
      listed.push_back({found.name, (found.attributes & attr::DIRECTORY) != 0, 0, 0});
    for (auto& entry : listed) {
      struct stat st {};
      // The host's spelling is used for the lookup, since the host may tell capitals from small
      // letters. An entry whose stat fails, perhaps because it has just been deleted, stays in the
      // list with size 0 and time 0.
      if (::stat((host / entry.name).c_str(), &st) != 0) continue;
      entry.modified = st.st_mtime;
      if (!entry.directory) entry.size = static_cast<std::uintmax_t>(st.st_size);
    }
  }
  if (listed.empty()) {
    in.writeLine(message::FILE_NOT_FOUND);
    return;
  }

  Pager pager(in, hasSwitch(arguments, 'P'), shownDirectory);
  std::uintmax_t fileCount = 0;
  std::uintmax_t byteCount = 0;
  for (const auto& entry : listed) {
    // Directories appear in the listing but not in the file count or the byte total.
    if (entry.directory) continue;
    ++fileCount;
    byteCount += entry.size;
  }
  if (hasSwitch(arguments, 'W')) {
    std::string row;
    int column = 0;
    for (const auto& entry : listed) {
      std::string name = wideName(entry);
      // The count goes up first, so the first four names of a row are padded to 16 and the fifth
      // is left as it is. A name longer than its column is not cut.
      if (++column < WIDE_COLUMNS && name.size() < WIDE_COLUMN) name.resize(WIDE_COLUMN, ' ');
      row += name;
      if (column == WIDE_COLUMNS) {
        pager.line(row);
        row.clear();
        column = 0;
      }
    }
    // A last row of fewer than five names still ends in padding, which trim takes off. After a
    // full row the text is empty and no blank line is written.
    if (!row.empty()) pager.line(trim(row));
  } else {
    for (const auto& entry : listed) pager.line(longLine(entry));
  }
  std::string bytes = withSeparators(byteCount);
  if (bytes.size() < 14) bytes.insert(0, 14 - bytes.size(), ' ');
  pager.line(countText(fileCount, "file(s) ") + bytes + " bytes");
  std::string free = withSeparators(bytesFree(files, directory.drive));
  if (free.size() < 32) free.insert(0, 32 - free.size(), ' ');
  pager.line(free + " bytes free");
}

}  // namespace platform::interpreter::commands
