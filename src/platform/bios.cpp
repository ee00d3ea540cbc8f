#include "platform/bios.h"

#include <fstream>
#include <iterator>
#include <string>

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
KeyboardBufferImage KeyboardBufferFile::read() const {
  KeyboardBufferImage image;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return image;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != 4 + image.slots.size()) return image;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const auto head = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
  const auto tail = static_cast<std::uint16_t>(byte(2) | (byte(3) << 8));
  for (std::size_t i = 0; i < image.slots.size(); ++i) image.slots[i] = byte(4 + i);
  if (validOffset(head) && validOffset(tail)) {
    image.head = head;
    image.tail = tail;
  }
  return image;
}

void KeyboardBufferFile::write(const KeyboardBufferImage& image) const {
  std::string bytes;
  bytes += static_cast<char>(image.head & 0xFF);
  bytes += static_cast<char>(image.head >> 8);
  bytes += static_cast<char>(image.tail & 0xFF);
  bytes += static_cast<char>(image.tail >> 8);
  for (auto b : image.slots) bytes += static_cast<char>(b);
  replaceFile(file_, Machine::KEYBOARD_BUFFER_FILE, bytes, FileAccess::KEEP, faults_);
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
  write(image);
  return keys;
}

}  // namespace platform
