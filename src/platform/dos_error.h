// The one exception type of the machine: a failed DOS, BIOS or device
// operation, carrying the run-time error number the programs report.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Run-time error numbers, as the programs' error traps know them.
namespace err {
constexpr int ILLEGAL_FUNCTION_CALL = 5;
constexpr int OUT_OF_MEMORY = 7;
constexpr int SUBSCRIPT_OUT_OF_RANGE = 9;
constexpr int TYPE_MISMATCH = 13;
constexpr int PRINTER_NOT_READY = 25;
constexpr int OUT_OF_PAPER = 27;
constexpr int BAD_FILE_NAME_OR_NUMBER = 52;
constexpr int FILE_NOT_FOUND = 53;
constexpr int FILE_ALREADY_OPEN = 55;
constexpr int DEVICE_IO_ERROR = 57;
constexpr int FILE_ALREADY_EXISTS = 58;
constexpr int DISK_FULL = 61;
constexpr int INPUT_PAST_END = 62;
constexpr int BAD_FILE_NAME = 64;
constexpr int TOO_MANY_FILES = 67;
constexpr int DEVICE_UNAVAILABLE = 68;
constexpr int PERMISSION_DENIED = 70;
constexpr int DISK_NOT_READY = 71;
constexpr int DISK_MEDIA_ERROR = 72;
constexpr int RENAME_ACROSS_DISKS = 74;
constexpr int PATH_FILE_ACCESS_ERROR = 75;
constexpr int PATH_NOT_FOUND = 76;
}  // namespace err

class DosError : public std::runtime_error {
 public:
  // fileName: the DOS name of the file the failed operation worked on, as the
  // program passed it; empty for devices.
  explicit DosError(int code, std::string fileName = {});

  int code() const noexcept { return code_; }
  const std::string& fileName() const noexcept { return fileName_; }

 private:
  int code_;
  std::string fileName_;
};

// The one table from host errors (errno values) to run-time error numbers.
int errorFromErrno(int hostError) noexcept;

// Throws DosError for the current errno (or the one given).
[[noreturn]] void throwHostError(const std::string& fileName, int hostError);

}  // namespace platform
