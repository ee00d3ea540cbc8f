// CD, MD and RD.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {

std::string unquoted(std::string text) {
  // Quotes come off only as a pair. The size test keeps a single quote character from counting as
  // both the first and the last.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// The one directory name MD and RD take; nothing after a message.
std::optional<std::string> directoryName(Interpreter& in, std::string_view tail) {
  const auto arguments = checkedArguments(in, tail, "", 1, 1);
  if (!arguments) return std::nullopt;
  return arguments->names.front();
}

}  // namespace

void cd(Interpreter& in, std::string_view tail) {
  // The whole tail is the name, without the argument check MD and RD use, so a directory name with
  // blanks works without quotes.
  const std::string target = unquoted(trim(tail));
  DosFiles& files = in.files();
  if (target.empty()) {
    in.writeLine(files.currentDirectory());
    return;
  }
  DosFiles::DosPath path;
  try {
    // Resolved before anything else because the drive is needed twice: for the CD D: form, and to
    // tell a bad drive from a bad directory when the change fails.
    path = files.absolute(target);
  } catch (const DosError&) {
    in.writeLine(message::INVALID_DIRECTORY);
    return;
  }
  // A drive alone only shows that drive's current directory; nothing is changed.
  if (target.size() == 2 && target[1] == ':') {
    if (!files.driveExists(path.drive)) {
      in.writeLine(message::INVALID_DRIVE);
      return;
    }
    in.writeLine(files.currentDirectory(path.drive));
    return;
  }
  // The drive is looked at only when the change fails.
  try {
    files.changeDirectory(target);
  } catch (const DosError& error) {
    // Asked before rethrowCritical, so that a drive that does not exist gets its own message and
    // not the treatment of a critical error.
    if (!files.driveExists(path.drive)) {
      in.writeLine(message::INVALID_DRIVE);
      return;
    }
    rethrowCritical(in, error);
    in.writeLine(message::INVALID_DIRECTORY);
  }
}

void md(Interpreter& in, std::string_view tail) {
  const auto name = directoryName(in, tail);
  if (!name) return;
  try {
    in.files().makeDirectory(*name);
  } catch (const DosError& error) {
    rethrowCritical(in, error);
    in.writeLine(message::UNABLE_TO_CREATE_DIRECTORY);
  }
}

void rd(Interpreter& in, std::string_view tail) {
  const auto name = directoryName(in, tail);
  if (!name) return;
  DosFiles& files = in.files();
  try {
    const DosFiles::DosPath path = files.absolute(*name);
    // Both sides are full paths, so a relative name is recognised as the current directory too.
    // The root is left out here and refused by the next test, even when it is current.
    if (!path.components.empty() && upper(path.text()) == files.currentDirectory(path.drive)) {
      in.writeLine("Attempt to remove current directory - " + upper(path.text()));
      return;
    }
    if (path.components.empty() || !files.directoryExists(*name)) {
      files.hostPath(*name);  // a drive that is not ready says so
      in.writeLine(message::INVALID_PATH_NOT_EMPTY);
      return;
    }
    // A failed removal ends in the handler below, which gives the same message as a missing
    // directory.
    files.removeDirectory(*name);
  } catch (const DosError& error) {
    rethrowCritical(in, error);
    in.writeLine(message::INVALID_PATH_NOT_EMPTY);
  }
}

}  // namespace platform::interpreter::commands
