// Reads that fill a buffer: on until it is full or the file ends, going on
// after an interrupted read.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// The bytes read (fewer than size only at the file's end), or -1 with errno
// set on an error.
ssize_t readFull(int fd, void* into, std::size_t size);
// The same from an offset, leaving the descriptor's own where it was.
ssize_t preadFull(int fd, void* into, std::size_t size, off_t at);

}  // namespace platform
