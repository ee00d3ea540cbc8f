#include "platform/bios.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_error.h"
#include "platform/full_reads.h"
#include "platform/file_writer.h"

namespace platform {

int initialVideoMode(const HardwareDescription& hardware) {
  switch (hardware.display) {
    case DisplayAdapter::COLOR_40: return 1;
    case DisplayAdapter::COLOR: return 2;
    case DisplayAdapter::MONO: return 3;
  }
  return 2;
}

namespace {

bool validOffset(std::uint16_t offset) {
  return offset >= KeyboardBufferImage::START && offset < KeyboardBufferImage::END &&
         offset % 2 == 0;
}

}  // namespace

// File layout: head (2 bytes, little-endian), tail (2 bytes), 32 slot bytes.
// Read at every start of every program: plain reads, which need none of
// the stream library's setting up.
KeyboardBufferImage KeyboardBufferFile::read() const {
  KeyboardBufferImage image;
  constexpr std::size_t SIZE = 4 + sizeof image.slots;
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return image;
  // One byte more than a buffer holds tells a longer file from a whole one.
  std::array<std::uint8_t, SIZE + 1> bytes{};
  const ssize_t done = readFull(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (done != static_cast<ssize_t>(SIZE)) return image;
  const auto head = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  const auto tail = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
  for (std::size_t i = 0; i < image.slots.size(); ++i) image.slots[i] = bytes[4 + i];
  if (validOffset(head) && validOffset(tail)) {
    image.head = head;
    image.tail = tail;
  }
  return image;
}

namespace {

constexpr std::size_t FILE_SIZE = 4 + 32;

void writeAll(int fd, const std::string& bytes, off_t offset, const std::string& name) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throwHostError(name, errno);
    done += static_cast<std::size_t>(n);
  }
}

std::string pointerBytes(std::uint16_t offset) {
  return {static_cast<char>(offset & 0xFF), static_cast<char>(offset >> 8)};
}

}  // namespace

void KeyboardBufferFile::write(const KeyboardBufferImage& image) const {
  std::string bytes = pointerBytes(image.head) + pointerBytes(image.tail);
  for (auto b : image.slots) bytes += static_cast<char>(b);
  replaceFile(file_, Machine::KEYBOARD_BUFFER_FILE, bytes, FileAccess::KEEP, faults_,
              Durability::WORKING_FILE);
}

// Two bytes in one write cannot be left half done by the end of a program,
// so the file stays whole without a new copy of it.
void KeyboardBufferFile::take(const KeyboardBufferImage& image) const {
  const std::string name = file_.filename().string();
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) == static_cast<off_t>(FILE_SIZE)) {
    try {
      writeAll(fd, pointerBytes(image.head), 0, name);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) throwHostError(name, errno);
    return;
  }
  if (fd >= 0) ::close(fd);
  write(image);  // missing or damaged: a whole new buffer
}

std::vector<std::array<std::uint8_t, 2>> KeyboardBufferFile::drain() const {
  auto image = read();
  std::vector<std::array<std::uint8_t, 2>> keys;
  if (image.empty()) return keys;
  while (image.head != image.tail && keys.size() < 16) {
    const std::size_t slot = (image.head - KeyboardBufferImage::START);
    keys.push_back({image.slots[slot], image.slots[slot + 1]});
    image.head = static_cast<std::uint16_t>(image.head + 2);
    if (image.head >= KeyboardBufferImage::END) image.head = KeyboardBufferImage::START;
  }
  image.head = image.tail;
  take(image);
  return keys;
}

}  // namespace platform
