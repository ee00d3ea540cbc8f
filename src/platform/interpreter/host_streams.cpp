/*
 * Keeps a program's redirected streams in temporary files: the constructor fills and rewinds the
 * input, and output() reads back what was written. The object owns both descriptors and closes
 * them when destroyed, so it must outlive their use.
 */
#include "platform/interpreter/host_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_error.h"

namespace platform::interpreter {
namespace {

constexpr const char* STREAM_NAME = "pipe";

// An unlinked file only this process can reach.
int anonymousFile() {
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  if (ec || folder.empty()) folder = "/tmp";
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // mkostemp writes the chosen name into this string, and unlink needs it.
  std::string pattern = folder + "/dosrun-XXXXXX";
  const int made = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (made < 0) throwHostError(STREAM_NAME, errno);
  ::unlink(pattern.c_str());
  return made;
}

}  // namespace

HostStreams::HostStreams(std::optional<std::string_view> input, bool captureOutput) {
  try {
    if (input) {
      inputFd_ = anonymousFile();
      std::string_view rest = *input;
      while (!rest.empty()) {
        const ssize_t n = ::write(inputFd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it counts as a full disk instead of looping on.
        if (n <= 0) throwHostError(STREAM_NAME, n < 0 ? errno : ENOSPC);
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      if (::lseek(inputFd_, 0, SEEK_SET) != 0) throwHostError(STREAM_NAME, errno);
    }
    if (captureOutput) outputFd_ = anonymousFile();
  } catch (...) {
    // The destructor does not run when the constructor throws. The output file is made last, so
    // only the input can be open here.
    if (inputFd_ >= 0) ::close(inputFd_);
    throw;
  }
}

HostStreams::~HostStreams() {
  if (inputFd_ >= 0) ::close(inputFd_);
  if (outputFd_ >= 0) ::close(outputFd_);
}

std::string HostStreams::output() const {
  std::string out;
  if (outputFd_ < 0) return out;
  char buffer[8192];
  off_t offset = 0;
  for (;;) {
    // pread takes its own offset, so reading starts at byte 0 wherever the writer left the
    // descriptor's.
    const ssize_t n = ::pread(outputFd_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwHostError(STREAM_NAME, errno);
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return out;
}

}  // namespace platform::interpreter
