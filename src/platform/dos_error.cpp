/*
 * Builds the exception that carries a run-time error number and a file name, and turns host errno
 * values into such numbers. throwHostError joins the two: it maps the errno through errorFromErrno
 * and throws the result under the name it was given.
 */
#include "platform/dos_error.h"

#include <cerrno>
#include <string>

namespace platform {

// The base class comes first, so the message is built before fileName is moved away. Code 53 with
// A.TXT reads "DOS error 53 (A.TXT)".
DosError::DosError(int code, std::string fileName)
    : std::runtime_error("DOS error " + std::to_string(code) +
                         (fileName.empty() ? std::string() : " (" + fileName + ")")),
      code_(code),
      fileName_(std::move(fileName)) {}

int errorFromErrno(int hostError) noexcept {
  switch (hostError) {
    case ENOENT: return err::FILE_NOT_FOUND;
    case ENOTDIR: return err::PATH_NOT_FOUND;
    case ELOOP: return err::PATH_NOT_FOUND;
    case EACCES: return err::PATH_FILE_ACCESS_ERROR;
    case EPERM: return err::PATH_FILE_ACCESS_ERROR;
    case EISDIR: return err::PATH_FILE_ACCESS_ERROR;
    case EBUSY: return err::PATH_FILE_ACCESS_ERROR;
    case ENOTEMPTY: return err::PATH_FILE_ACCESS_ERROR;
    case ETXTBSY: return err::PATH_FILE_ACCESS_ERROR;
    case EROFS: return err::PERMISSION_DENIED;
    case EEXIST: return err::FILE_ALREADY_EXISTS;
    case ENOSPC: return err::DISK_FULL;
    case EDQUOT: return err::DISK_FULL;
    case EFBIG: return err::DISK_FULL;
    case EMFILE: return err::TOO_MANY_FILES;
    case ENFILE: return err::TOO_MANY_FILES;
    case EIO: return err::DEVICE_IO_ERROR;
    case ENXIO: return err::DISK_NOT_READY;
    case ENODEV: return err::DISK_NOT_READY;
    case ENOMEDIUM: return err::DISK_NOT_READY;
    case ESTALE: return err::DISK_NOT_READY;
    case ETIMEDOUT: return err::DISK_NOT_READY;
    case EXDEV: return err::RENAME_ACROSS_DISKS;
    case ENAMETOOLONG: return err::BAD_FILE_NAME;
    case EINVAL: return err::ILLEGAL_FUNCTION_CALL;
    case ENOMEM: return err::OUT_OF_MEMORY;
    // An errno without its own case becomes 57, so each host failure has a number to report.
    default: return err::DEVICE_IO_ERROR;
  }
}

void throwHostError(const std::string& fileName, int hostError) {
  throw DosError(errorFromErrno(hostError), fileName);
}

}  // namespace platform
