/*
 * Repeats short reads until the buffer is full or a read returns 0. fill holds the loop and its
 * callers supply the system call; done tells preadFull how far to move its offset, while read
 * moves the descriptor's own.
 */
#include "platform/full_reads.h"

#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

template <typename ReadSome>
ssize_t fill(void* into, std::size_t size, ReadSome readSome) {
  auto* bytes = static_cast<char*>(into);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = readSome(bytes + done, size - done, done);
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read go unreported: an error after 4 of 10 still gives -1.
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

ssize_t readFull(int fd, void* into, std::size_t size) {
  return fill(into, size, [fd](char* at, std::size_t left, std::size_t) { return ::read(fd, at, left); });
}

ssize_t preadFull(int fd, void* into, std::size_t size, off_t at) {
  return fill(into, size, [fd, at](char* to, std::size_t left, std::size_t done) {
    return ::pread(fd, to, left, at + static_cast<off_t>(done));
  });
}

}  // namespace platform
