#include "platform/interpreter/program_lookup.h"

#include <array>
#include <vector>

#include "platform/dos_error.h"
#include "platform/interpreter/command_line.h"

namespace platform::interpreter {
namespace {

struct Extension {
  const char* text;
  ProgramKind kind;
};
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

std::optional<FoundProgram> findIn(const DosFiles& files, const std::string& directory,
                                   std::string_view name) {
  const std::string prefix =
      directory.empty() ? std::string()
                        : directory + (directory.back() == '\\' || directory.back() == ':' ? "" : "\\");
  const std::string given = upper(name);
  const auto dot = given.rfind('.');
  for (const auto& extension : EXTENSIONS) {
    std::string candidate;
    if (dot == std::string::npos) {
      candidate = prefix + std::string(name) + extension.text;
    } else if (given.substr(dot) == extension.text) {
      candidate = prefix + std::string(name);
    } else {
      continue;
    }
    if (!files.fileExists(candidate)) continue;
    try {
      return FoundProgram{upper(files.absolute(candidate).text()), extension.kind};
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
  if (name.size() != word.size()) {
    return findIn(files, std::string(word.substr(0, word.size() - name.size())), name);
  }
  if (auto here = findIn(files, "", name)) return here;
  std::size_t start = 0;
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
  if (typedName.find('.') != std::string::npos) return false;
  return namedName.substr(0, namedName.rfind('.')) == typedName;
}

}  // namespace platform::interpreter
