#include "platform/interpreter/line_editor.h"

#include <numeric>

namespace platform::interpreter {
namespace {

constexpr char ESC = 27;
constexpr char CTRL_C = 3;
constexpr char CTRL_D = 4;
constexpr char BACKSPACE = 8;
constexpr char TAB = 9;
constexpr char DEL = 127;
constexpr std::size_t TAB_STOP = 8;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes the UTF-8 character starting with this byte has.
std::size_t characterSize(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

LineEditor::LineEditor(std::size_t startColumn, std::size_t screenWidth)
    : startColumn_(screenWidth > 0 ? startColumn % screenWidth : startColumn),
      screenWidth_(screenWidth > 0 ? screenWidth : 80) {}

std::string LineEditor::feed(char byte) {
  if (state_ != State::EDITING) return {};
  std::string shown;
  if (!partial_.empty()) {
    if (isContinuation(static_cast<unsigned char>(byte))) {
      partial_ += byte;
      if (partial_.size() < partialWanted_) return {};
      std::string character = std::move(partial_);
      partial_.clear();
      return add(character, character, 1);
    }
    // A character cut short is kept as far as it came.
    std::string character = std::move(partial_);
    partial_.clear();
    shown = add(character, character, 1);
  }
  switch (input_) {
    case Input::ESCAPE:
      if (byte == '[') {
        input_ = Input::CSI;
      } else if (byte == 'O') {
        input_ = Input::SS3;
      } else if (byte == ESC) {
        shown += cancelLine();  // the first Esc was a key of its own
      } else {
        input_ = Input::PLAIN;  // an Alt key: nothing at the prompt
      }
      return shown;
    case Input::CSI:
      // Cursor and function keys do nothing here; their sequence ends with
      // its final byte.
      if (byte >= 0x40 && byte <= 0x7E) input_ = Input::PLAIN;
      return shown;
    case Input::SS3:
      input_ = Input::PLAIN;
      return shown;
    case Input::PLAIN:
      break;
  }
  return shown + take(byte);
}

std::string LineEditor::escapeAlone() {
  if (input_ != Input::ESCAPE) return {};
  input_ = Input::PLAIN;
  return cancelLine();
}

std::string LineEditor::take(char byte) {
  const auto u = static_cast<unsigned char>(byte);
  switch (byte) {
    case '\r':
    case '\n':
      state_ = State::ENTERED;
      return "\n";
    case BACKSPACE:
    case DEL:
      return eraseLast();
    case ESC:
      input_ = Input::ESCAPE;
      return {};
    case CTRL_C:
      state_ = State::CANCELLED;
      line_.clear();
      return "^C\n";
    case CTRL_D:
      // The end of input on an empty line, as on any terminal.
      if (line_.empty()) state_ = State::ENDED;
      return {};
    case TAB: {
      const std::size_t column = (startColumn_ + used()) % screenWidth_;
      const std::size_t width = TAB_STOP - column % TAB_STOP;
      return add(std::string(1, TAB), std::string(width, ' '), width);
    }
    default:
      break;
  }
  if (u < 32) return add(std::string(1, byte), std::string{'^', static_cast<char>(u + 64)}, 2);
  if (const std::size_t size = characterSize(u); size > 1) {
    partial_ = std::string(1, byte);
    partialWanted_ = size;
    return {};
  }
  return add(std::string(1, byte), std::string(1, byte), 1);
}

std::string LineEditor::add(const std::string& character, const std::string& shown, std::size_t width) {
  if (sizes_.size() >= MAX_CHARACTERS) return "\a";
  line_ += character;
  sizes_.push_back(character.size());
  widths_.push_back(width);
  return shown + wrapped();
}

std::string LineEditor::wrapped() const {
  const std::size_t end = startColumn_ + used();
  return end % screenWidth_ == 0 ? " \r" : "";
}

std::string LineEditor::eraseLast() {
  if (sizes_.empty()) return {};
  const std::size_t before = startColumn_ + used();
  const std::size_t width = widths_.back();
  line_.resize(line_.size() - sizes_.back());
  sizes_.pop_back();
  widths_.pop_back();
  const std::size_t after = before - width;
  if (after / screenWidth_ == before / screenWidth_) {
    const std::string back(width, '\b');
    return back + std::string(width, ' ') + back;
  }
  // Back onto an earlier row: up, to the column, and clear what follows.
  std::string shown = "\x1b[" + std::to_string(before / screenWidth_ - after / screenWidth_) + "A\r";
  if (const std::size_t column = after % screenWidth_; column > 0)
    shown += "\x1b[" + std::to_string(column) + "C";
  return shown + "\x1b[J";
}

std::string LineEditor::cancelLine() {
  line_.clear();
  sizes_.clear();
  widths_.clear();
  partial_.clear();
  // DOS marks the cancelled line and goes on under its start.
  return "\\\n" + std::string(startColumn_, ' ');
}

std::size_t LineEditor::used() const { return std::accumulate(widths_.begin(), widths_.end(), std::size_t{0}); }

}  // namespace platform::interpreter
