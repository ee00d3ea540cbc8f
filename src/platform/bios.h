// The BIOS data the programs look at: the equipment word's initial video mode
// and the keyboard type-ahead buffer, which lives in a machine file so that
// what one program leaves in it is still there for the next.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/file_faults.h"
#include "platform/machine.h"

namespace platform {

// Bits 4 and 5 of the equipment word: 1 40x25 colour, 2 80x25 colour,
// 3 80x25 monochrome.
int initialVideoMode(const HardwareDescription& hardware);

// The buffer as at 0040:001A: head and tail offsets within the BIOS data
// area (30 to 62) and 16 slots of character and scan code.
struct KeyboardBufferImage {
  static constexpr std::uint16_t START = 0x1E;
  static constexpr std::uint16_t END = 0x3E;
  std::uint16_t head = START;
  std::uint16_t tail = START;
  std::array<std::uint8_t, 32> slots{};  // character, scan code, ...

  bool empty() const { return head == tail; }
};

class KeyboardBufferFile {
 public:
  explicit KeyboardBufferFile(std::filesystem::path file, const FileFaults* faults = nullptr)
      : file_(std::move(file)), faults_(faults) {}

  // A missing or damaged file reads as an empty buffer.
  KeyboardBufferImage read() const;
  // Replaces the file whole (a temporary renamed over it, not flushed: the
  // buffer is the machine's working memory). A failed write throws DosError
  // and leaves the buffer as it was.
  void write(const KeyboardBufferImage& image) const;
  // Keys were taken from an image read here: only its head pointer moved,
  // so only the head is written, in place.
  void take(const KeyboardBufferImage& image) const;

  // Takes every waiting key out of the buffer (character, scan code pairs)
  // and leaves it empty.
  std::vector<std::array<std::uint8_t, 2>> drain() const;

 private:
  std::filesystem::path file_;
  const FileFaults* faults_;  // Invariant: borrowed, null on a real machine
};

}  // namespace platform
