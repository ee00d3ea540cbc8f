/*
 * Turns the code of a DOS error into a short text for the user.
 */
#include "platform/interpreter/error_text.h"

namespace platform::interpreter {

std::string describeError(const DosError& error) {
  switch (error.code()) {
    case err::FILE_NOT_FOUND: return "File not found";
    case err::PATH_NOT_FOUND: return "Path not found";
    // Two different codes share this text, so it does not tell which one occurred.
    case err::PERMISSION_DENIED: return "Access denied";
    case err::PATH_FILE_ACCESS_ERROR: return "Access denied";
    case err::DISK_NOT_READY: return "Drive not ready";
    case err::BAD_FILE_NAME: return "Invalid file name";
    case err::PRINTER_NOT_READY: return "Printer not ready";
    // Codes without a text of their own show their number.
    default: return "Error " + std::to_string(error.code());
  }
}

}  // namespace platform::interpreter
