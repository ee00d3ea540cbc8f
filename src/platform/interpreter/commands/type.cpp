// TYPE name: a text file up to its end-of-file mark, or what a device gives.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {
constexpr char END_OF_FILE = 0x1A;
}  // namespace

void type(Interpreter& in, std::string_view tail) {
  const auto checked = checkedArguments(in, tail, "", 1, 1);
  if (!checked) return;
  const Arguments& arguments = *checked;
  const std::string& name = arguments.names.front();
  if (const auto device = deviceNamed(name)) {
    // NUL and the printer have nothing to read, so the command ends without output or message.
    if (device != DosDevice::CON) return;
    // The keyboard until Ctrl-Z or the end of the input.
    while (const auto line = in.readLine()) {
      const auto end = line->find(END_OF_FILE);
      // Without a mark, end is npos and the whole line is shown. With one, the text before it is
      // still shown before the loop stops.
      in.writeDosText(line->substr(0, end));
      in.writeLine("");
      if (end != std::string::npos) break;
    }
    return;
  }
  if (hasWildcards(name)) {
    in.writeLine("Invalid filename or file not found");
    return;
  }
  std::string text;
  try {
    // The file is read completely before anything is written, so a failed read leaves no partial
    // output.
    text = in.files().readFile(name);
  } catch (const DosError& error) {
    rethrowCritical(in, error);
    // A refused access is reported alone, while the other errors that arrive here are shown as a
    // missing file with its name in capitals.
    in.writeLine(error.code() == err::PATH_FILE_ACCESS_ERROR || error.code() == err::PERMISSION_DENIED
                     ? std::string(message::ACCESS_DENIED)
                     : std::string(message::FILE_NOT_FOUND) + " - " + upper(name));
    return;
  }
  // The mark and everything behind it are dropped, even when more text follows.
  if (const auto end = text.find(END_OF_FILE); end != std::string::npos) text.erase(end);
  in.writeDosText(text);
}

}  // namespace platform::interpreter::commands
