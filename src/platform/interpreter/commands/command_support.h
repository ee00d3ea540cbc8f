// What the internal commands share: their arguments and switches, DOS's
// numbers with thousands separators, Y/N questions and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace platform::interpreter {

class Interpreter;

namespace message {
constexpr const char* FILE_NOT_FOUND = "File not found";
constexpr const char* REQUIRED_PARAMETER_MISSING = "Required parameter missing";
constexpr const char* ACCESS_DENIED = "Access denied";
constexpr const char* INVALID_PARAMETER = "Invalid parameter";
constexpr const char* UNABLE_TO_CREATE_DIRECTORY = "Unable to create directory";
constexpr const char* INVALID_PATH_NOT_EMPTY = "Invalid path, not directory,\nor directory not empty";
constexpr const char* DUPLICATE_OR_NOT_FOUND = "Duplicate file name or file not found";
constexpr const char* COPIED_ONTO_ITSELF = "File cannot be copied onto itself";
constexpr const char* ALL_FILES_DELETED =
    "All files in directory will be deleted! Are you sure (Y/N)?";
}  // namespace message

namespace commands {

struct Arguments {
  std::vector<std::string> names;  // blanks apart, double quotes grouping
  std::string switches;            // the letters after '/', in upper case
  std::string badSwitch;           // the first one not allowed, as typed
  bool negatedY = false;           // /-Y
};
// Names and switches; a switch may follow a name directly ("*.TXT/W").
Arguments parseArguments(std::string_view tail, std::string_view allowedSwitches);
bool hasSwitch(const Arguments& arguments, char letter);
// The same, with DOS's message for a wrong switch or too few or too many
// names written; nullopt after a message.
std::optional<Arguments> checkedArguments(Interpreter& in, std::string_view tail,
                                          std::string_view allowedSwitches, std::size_t fewest,
                                          std::size_t most);

// 1,234,567
std::string withSeparators(std::uintmax_t number);
// A count right-aligned as DOS's totals show it ("        1 file(s) copied").
std::string countText(std::uintmax_t count, std::string_view what);

// Writes the question and takes keys until one of the letters comes
// (upper case); nothing at the end of the input.
std::optional<char> ask(Interpreter& in, std::string_view question, std::string_view letters);

// A drive that is not ready or write-protected is the interpreter's
// critical error.
void rethrowCritical(const Interpreter& in, const DosError& error);

// "C:\SUB\" + "A.TXT"; an empty directory is the current one.
std::string inDirectory(std::string_view directory, std::string_view name);

}  // namespace commands
}  // namespace platform::interpreter
