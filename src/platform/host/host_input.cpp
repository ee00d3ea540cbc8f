#include "platform/host/host_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/host/terminal_mouse.h"

namespace platform::host {
namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// While the display is not claimed the terminal is in its line mode; keys
// are still read one at a time, without echo, as DOS reads them.
class SingleKeys {
 public:
  SingleKeys(int fd, bool needed) : fd_(fd) {
    if (!needed || ::tcgetattr(fd_, &saved_) != 0) return;
    termios keys = saved_;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd_, TCSANOW, &keys) == 0;
  }
  ~SingleKeys() {
    if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  SingleKeys(const SingleKeys&) = delete;
  SingleKeys& operator=(const SingleKeys&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

}  // namespace

int HostMouse::buttonsOf(const HardwareDescription& hardware) {
  if (hardware.mouseButtons >= 0) return hardware.mouseButtons;
  return terminalReportsMouse() ? 2 : 0;
}

int HostMouse::reset() {
  pointer_.shown = false;
  pointer_.screenMask = MousePointer{}.screenMask;
  pointer_.cursorMask = MousePointer{}.cursorMask;
  presses_ = {};
  return buttons_;
}

MouseDriver::Position HostMouse::position() const {
  return Position{(pointer_.column - 1) * 8, (pointer_.row - 1) * 8};
}

int HostMouse::pressCount(int button) {
  if (button < 0 || button >= static_cast<int>(presses_.size())) return 0;
  auto& count = presses_[static_cast<std::size_t>(button)];
  const int n = count;
  count = 0;
  return n;
}

void HostMouse::setTextCursor(std::uint16_t screenMask, std::uint16_t cursorMask) {
  pointer_.screenMask = screenMask;
  pointer_.cursorMask = cursorMask;
}

void HostMouse::report(const MouseEvent& event) {
  const bool moved = event.row != pointer_.row || event.column != pointer_.column;
  pointer_.row = event.row;
  pointer_.column = event.column;
  bool pressed = false;
  // A two-button mouse has no middle button to count.
  if (event.action == MouseEvent::Action::PRESS && event.button >= 0 &&
      event.button < std::min(buttons_, static_cast<int>(presses_.size()))) {
    ++presses_[static_cast<std::size_t>(event.button)];
    pressed = true;
  }
  if (moved || pressed) ++news_;
}

HostKeyboard::HostKeyboard(TerminalDisplay& display, HostMouse& mouse,
                           const KeyboardBufferFile& typeAhead)
    : display_(display), mouse_(mouse) {
  for (const auto& [ch, scan] : typeAhead.drain())
    keys_.push_back(ch == 0 ? Key::extended(scan) : Key::character(ch));
}

std::optional<Key> HostKeyboard::poll() {
  if (keys_.empty()) pump(0);
  if (keys_.empty()) return std::nullopt;
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

Key HostKeyboard::read() {
  for (;;) {
    if (auto key = poll()) return *key;
    waitForInput(-1);
  }
}

void HostKeyboard::waitForInput(int timeoutMs) {
  display_.present();
  // Something that came since the last wait ended wakes this one at once;
  // after that only what comes during the wait does, so no loop spins.
  const std::int64_t start = nowMs();
  while (keys_.empty() && mouse_.news() == seenNews_) {
    const std::int64_t now = nowMs();
    std::int64_t waitMs = -1;
    if (timeoutMs >= 0) {
      waitMs = start + timeoutMs - now;
      if (waitMs <= 0) break;
    }
    if (decoder_.escapePending()) {
      const std::int64_t untilEscape = std::max<std::int64_t>(0, decoder_.escapeDeadlineMs() - now);
      waitMs = waitMs < 0 ? untilEscape : std::min(waitMs, untilEscape);
    }
    pump(static_cast<int>(std::min<std::int64_t>(waitMs, 1 << 30)));
  }
  seenNews_ = mouse_.news();
}

void HostKeyboard::pump(int waitMs) {
  const int input = display_.inputFd();
  SingleKeys singleKeys(input, !display_.claimed() && ::isatty(input));
  pollfd fds[2] = {{input, POLLIN, 0}, {display_.resizeFd(), POLLIN, 0}};
  // Only a claimed display redraws, and so empties its resize pipe.
  const nfds_t count = display_.claimed() && display_.resizeFd() >= 0 ? 2 : 1;
  if (::poll(fds, count, waitMs) < 0) return;  // a signal: the caller waits again
  if (count == 2 && (fds[1].revents & POLLIN) != 0) display_.present();
  if ((fds[0].revents & POLLIN) != 0) {
    char bytes[512];
    const auto n = ::read(input, bytes, sizeof bytes);
    if (n == 0) terminalGone();
    if (n > 0) decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), nowMs());
  } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    terminalGone();
  }
  decoder_.flush(nowMs());
  takeEvents();
}

void HostKeyboard::takeEvents() {
  while (decoder_.hasEvent()) {
    InputEvent event = decoder_.takeEvent();
    if (auto* key = std::get_if<Key>(&event)) {
      keys_.push_back(std::move(*key));
    } else {
      mouse_.report(std::get<MouseEvent>(event));
    }
  }
}

// No key can ever come again: give the terminal back as it was and end, as
// a program whose terminal hung up.
void HostKeyboard::terminalGone() {
  display_.release();
  std::exit(128 + SIGHUP);
}

}  // namespace platform::host
