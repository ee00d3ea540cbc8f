// The keyboard and the mouse driver of the machine on a terminal: keys from
// the type-ahead buffer first, then the terminal's bytes through the decoder,
// which also carries the terminal's mouse reports to the driver.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/bios.h"
#include "platform/devices.h"
#include "platform/host/key_decoder.h"
#include "platform/host/mouse_pointer.h"
#include "platform/host/terminal_display.h"
#include "platform/machine.h"

namespace platform::host {

class HostMouse final : public MouseDriver {
 public:
  // buttons: 0 for a machine without a mouse.
  explicit HostMouse(int buttons) : buttons_(buttons) {}
  // The machine's buttons: as its description says, or for "auto" two when
  // the terminal can report a mouse.
  static int buttonsOf(const HardwareDescription& hardware);

  bool installed() const override { return buttons_ > 0; }
  int reset() override;
  void show() override { pointer_.shown = true; }
  void hide() override { pointer_.shown = false; }
  Position position() const override;
  int pressCount(int button) override;
  void setTextCursor(std::uint16_t screenMask, std::uint16_t cursorMask) override;

  // A report of the terminal: moves the pointer, counts a press.
  void report(const MouseEvent& event);
  // Grows with every report that moved the pointer or pressed a button.
  std::uint64_t news() const { return news_; }
  const MousePointer& pointer() const { return pointer_; }

 private:
  int buttons_;
  MousePointer pointer_;
  std::array<int, 3> presses_{};
  std::uint64_t news_ = 0;
};

class HostKeyboard final : public Keyboard {
 public:
  // Takes the keys waiting in the type-ahead buffer at once.
  // Invariant: display and mouse are borrowed and outlive the keyboard.
  HostKeyboard(TerminalDisplay& display, HostMouse& mouse, const KeyboardBufferFile& typeAhead);

  std::optional<Key> poll() override;
  Key read() override;
  void waitForInput(int timeoutMs) override;

 private:
  // Waits up to waitMs (-1 without limit) for the terminal and decodes what
  // it sent; ends the program when the terminal has gone.
  void pump(int waitMs);
  void takeEvents();
  [[noreturn]] void terminalGone();

  TerminalDisplay& display_;
  HostMouse& mouse_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  std::uint64_t seenNews_ = 0;  // the mouse's news at the end of the last wait
};

}  // namespace platform::host
