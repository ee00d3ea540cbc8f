// Finding the program a command word names, as DOS does: the current
// directory, then each directory of the DOS PATH; .COM, .EXE and .BAT in
// that order, or only the extension the word gives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace platform::interpreter {

enum class ProgramKind { COM, EXE, BAT };

struct FoundProgram {
  std::string dosPath;  // absolute, in upper case: "C:\ORB\ORB.EXE"
  ProgramKind kind = ProgramKind::COM;
  std::filesystem::path hostFile;  // where it lies on the host
  bool inCurrentDirectory = false;  // found there, the word naming no directory
};

// A word with a drive or directory ("C:\ORB\ORB", "..\X") is looked up only
// there. PATH entries naming no drive or directory are passed over.
std::optional<FoundProgram> findProgram(const DosFiles& files, std::string_view word,
                                        std::string_view pathVariable);

// Whether the word names the interpreter that COMSPEC names: the same path,
// or its file name with or without the extension (COMMAND, command.com).
bool namesCommandInterpreter(std::string_view word, std::string_view comspec);

}  // namespace platform::interpreter
