// DEL and ERASE: files by name or pattern; a directory stands for all its
// files, and all files of a directory are only deleted after a yes.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {

void del(Interpreter& in, std::string_view tail) {
  const auto checked = checkedArguments(in, tail, "P", 1, 1);
  if (!checked) return;
  const Arguments& arguments = *checked;
  DosFiles& files = in.files();
  const std::string& name = arguments.names.front();
  if (deviceNamed(name)) {
    in.writeLine(message::ACCESS_DENIED);
    return;
  }
  SearchPattern pattern = splitPattern(name);
  // A plain directory name becomes its own path with *.*, so DEL SUB takes the same search and the
  // same question as DEL SUB\*.*.
  if (!hasWildcards(name) && files.directoryExists(name)) pattern = {inDirectory(name, ""), "*.*"};
  const bool everything = pattern.name == "*.*" || pattern.name == "*" || pattern.name == "????????.???";
  const auto found = findFiles(files, pattern, false);
  if (found.empty()) {
    files.hostPath(pattern.directory.empty() ? "." : pattern.directory + ".");
    in.writeLine(message::FILE_NOT_FOUND);
    return;
  }
  // Under /P each file gets its own question, so this one is skipped. Input that gives no answer
  // counts as N.
  if (everything && !hasSwitch(arguments, 'P') &&
      ask(in, message::ALL_FILES_DELETED, "YN").value_or('N') != 'Y')
    return;
  // The matches were collected before the first deletion, so removing files cannot disturb the
  // search.
  for (const auto& file : found) {
    const std::string path = inDirectory(pattern.directory, file.name);
    if (hasSwitch(arguments, 'P') &&
        ask(in, upper(files.absolute(path).text()) + ",    Delete (Y/N)?", "YN").value_or('N') != 'Y')
      continue;
    try {
      files.deleteFile(path);
    } catch (const DosError& error) {
      // An error that is not passed on here costs one message, and the loop goes on with the next
      // file.
      rethrowCritical(in, error);
      in.writeLine(message::ACCESS_DENIED);
    }
  }
}

}  // namespace platform::interpreter::commands
