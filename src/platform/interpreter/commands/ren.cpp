// REN and RENAME old new: the new name (no drive or directory) may take
// characters of the old one through ? and *.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {

void ren(Interpreter& in, std::string_view tail) {
  const auto checked = checkedArguments(in, tail, "", 2, 2);
  if (!checked) return;
  const Arguments& arguments = *checked;
  const std::string& target = arguments.names[1];
  // Without a drive or directory in the new name, a file can only be renamed within its own
  // directory.
  if (target.find_first_of("\\/:") != std::string::npos) {
    in.writeLine(message::INVALID_PARAMETER);
    return;
  }
  DosFiles& files = in.files();
  const SearchPattern pattern = splitPattern(arguments.names[0]);
  // An exact name may also be a directory, so one can be renamed; a pattern finds files only.
  const auto found = findFiles(files, pattern, !hasWildcards(pattern.name));
  if (found.empty()) {
    in.writeLine(message::DUPLICATE_OR_NOT_FOUND);
    return;
  }
  for (const auto& file : found) {
    try {
      // The new name is worked out for each match: with *.TXT and *.BAK, A.TXT becomes A.BAK. Both
      // names get the directory of the first argument.
      files.renameFile(inDirectory(pattern.directory, file.name),
                       inDirectory(pattern.directory, appliedPattern(file.name, target)));
    } catch (const DosError& error) {
      rethrowCritical(in, error);
      // One failure does not stop the loop, and files renamed before it keep their new names.
      in.writeLine(message::DUPLICATE_OR_NOT_FOUND);
    }
  }
}

}  // namespace platform::interpreter::commands
