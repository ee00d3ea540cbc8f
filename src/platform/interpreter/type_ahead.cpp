/*
 * Takes keys out of the keyboard ring by working on a copy: read() gives an image, the head moves
 * past each key consumed, and take() gets the changed image back. An empty buffer is left alone.
 */
#include "platform/interpreter/type_ahead.h"

#include "platform/key.h"

namespace platform::interpreter {
namespace {

// An entry is two bytes wide, and a head that reaches END wraps to START.
std::uint16_t advance(std::uint16_t offset) {
  offset = static_cast<std::uint16_t>(offset + 2);
  return offset >= KeyboardBufferImage::END ? KeyboardBufferImage::START : offset;
}

std::uint8_t characterAt(const KeyboardBufferImage& image, std::uint16_t offset) {
  return image.slots[static_cast<std::size_t>(offset - KeyboardBufferImage::START)];
}

}  // namespace

std::optional<TypeAhead::Line> TypeAhead::takeLine() const {
  KeyboardBufferImage image = buffer_.read();
  if (image.empty()) return std::nullopt;
  Line line;
  while (!image.empty() && !line.complete) {
    const std::uint8_t ch = characterAt(image, image.head);
    image.head = advance(image.head);
    if (ch == ascii::ENTER) {
      // The carriage return is consumed but not put in the text.
      line.complete = true;
    } else if (ch == ascii::BACKSPACE) {
      // With nothing to take back, the backspace is still consumed.
      if (!line.text.empty()) line.text.pop_back();
    } else if (ch >= 32 || ch == ascii::TAB) {
      line.text += static_cast<char>(ch);
    }
  }
  buffer_.take(image);
  return line;
}

std::optional<std::uint8_t> TypeAhead::takeKey() const {
  KeyboardBufferImage image = buffer_.read();
  if (image.empty()) return std::nullopt;
  const std::uint8_t ch = characterAt(image, image.head);
  image.head = advance(image.head);
  buffer_.take(image);
  return ch;
}

}  // namespace platform::interpreter
