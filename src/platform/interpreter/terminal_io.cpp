/*
 * Runs the interpreter's side of the terminal: output gathers in unsent_ until a flush, and input
 * read ahead gathers in pending_, which line and key reads use up before they wait for more.
 * SIGINT is blocked and read from a descriptor, so the line reads can poll it beside standard
 * input. The constructor changes terminal settings, process group and signal handling, and the
 * destructor puts them back in an order that matters. If SIGTERM or SIGHUP ends the process first,
 * the handler restores the terminal from restoreOnSignal.
 */
#include "platform/interpreter/terminal_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interpreter/line_editor.h"

namespace platform::interpreter {
namespace {

constexpr std::uint8_t ESC = 27;
// How long after an Esc the rest of a key's sequence may come.
constexpr int ESCAPE_WAIT_MS = 50;

// What a signal that ends us needs to give the terminal back; a handler
// reaches nothing else. Set before the handlers are installed.
struct TerminalToRestore {
  termios settings{};
  bool known = false;
  pid_t group = 0;  // the foreground group to hand back, 0 for none
};
TerminalToRestore restoreOnSignal;

// The signal stays blocked while its handler runs, so the raised one is delivered on return, with
// the default action, and the parent sees a death by that signal.
void restoreAndEnd(int signal) {
  if (restoreOnSignal.known) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &restoreOnSignal.settings);
  if (restoreOnSignal.group > 0) ::tcsetpgrp(STDIN_FILENO, restoreOnSignal.group);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Where the cursor stands on its row after the text.
std::size_t columnAfter(std::size_t column, std::string_view text) {
  // In "\x1b[2J" the "[" lies in the range of final bytes too, so the byte right after ESC is
  // exempt and the J ends the sequence. The column may pass the screen width; LineEditor reduces
  // it.
  bool inSequence = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (inSequence) {
      if (byte >= 0x40 && byte <= 0x7E && text[i - 1] != '\x1b') inSequence = false;
      continue;
    }
    if (byte == '\n' || byte == '\r') {
      column = 0;
    } else if (byte == '\b') {
      if (column > 0) --column;
    } else if (byte == '\t') {
      // To the next multiple of 8: column 10 becomes 16, and so does column 9, while 8 also moves
      // on to 16.
      column += 8 - column % 8;
    } else if (byte == ESC) {
      // UTF-8 continuation bytes take no column, so a two-byte letter counts once.
      inSequence = true;
    } else if (byte >= 32 && (byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return column;
}

// A terminal left raw by a program that ended badly cannot take a line:
// give it back line editing, echo and the keyboard signals.
int madeFitForLines(int fd) {
  // Returns the descriptor whatever happens, so the call can stand in the constructor's
  // initialiser list.
  termios settings{};
  if (!::isatty(fd) || ::tcgetattr(fd, &settings) != 0) return fd;
  const tcflag_t wanted = ICANON | ECHO | ISIG;
  if ((settings.c_lflag & wanted) != wanted || (settings.c_oflag & OPOST) == 0) {
    settings.c_lflag |= wanted | ECHOE | ECHOK;
    // Enter sends a carriage return; without this translation it would not end a line in canonical
    // mode.
    settings.c_iflag |= ICRNL;
    settings.c_oflag |= OPOST | ONLCR;
    ::tcsetattr(fd, TCSADRAIN, &settings);
  }
  return fd;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    // A write may take only part of the text, so the loop goes on with the rest; after a failure
    // the remainder is given up.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

TerminalIo::TerminalIo()
    : found_(STDIN_FILENO),
      working_(madeFitForLines(STDIN_FILENO)),
      inputIsTerminal_(::isatty(STDIN_FILENO) != 0),
      outputIsTerminal_(::isatty(STDOUT_FILENO) != 0) {
  modes_.ownerSendsReset = true;
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  ::sigprocmask(SIG_BLOCK, &interrupt, &oldMask_);
  // signalfd delivers only signals that are blocked, hence the mask above. Being non-blocking, it
  // lets takeInterrupt read until nothing is left. If it fails, the -1 is simply ignored by poll.
  interruptFd_ = ::signalfd(-1, &interrupt, SFD_CLOEXEC | SFD_NONBLOCK);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGQUIT, &ignore, &oldQuit_);
  // DOS has no job control: Ctrl-Z at the prompt is the character ^Z, and
  // the keyboard's signals reach neither us nor whatever started us.
  ::sigaction(SIGTSTP, &ignore, &oldStop_);
  ::sigaction(SIGTTOU, &ignore, &oldTtou_);
  if (inputIsTerminal_) {
    const pid_t group = ::getpgrp();
    // Moves into a group of our own only from the foreground and when another process leads the
    // group. The new group is in the background until tcsetpgrp, which would stop us if SIGTTOU
    // were not already ignored.
    if (::tcgetpgrp(STDIN_FILENO) == group && ::getpid() != group && ::setpgid(0, 0) == 0) {
      startedGroup_ = group;
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    }
    if (found_.settings()) {
      restoreOnSignal = {*found_.settings(), true, startedGroup_};
      struct sigaction restore {};
      restore.sa_handler = restoreAndEnd;
      sigemptyset(&restore.sa_mask);
      ::sigaction(SIGTERM, &restore, &oldTerm_);
      ::sigaction(SIGHUP, &restore, &oldHup_);
      termios settings{};
      // Starts from the settings as they are now, since madeFitForLines may have changed them; the
      // saved ones only stand in when they cannot be read.
      if (::tcgetattr(STDIN_FILENO, &settings) != 0) settings = *found_.settings();
      settings.c_cc[VSUSP] = _POSIX_VDISABLE;
      // The editor needs a terminal on both sides; otherwise canonical mode and the terminal's own
      // echo stay on for readPlainLine. ISIG is left alone, so Ctrl-C still arrives as SIGINT.
      editing_ = outputIsTerminal_;
      if (editing_) {
        // Keys wait unechoed until a line is read; the line editor shows them.
        settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
      }
      ::tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
    }
  }
}

TerminalIo::~TerminalIo() {
  flush();
  // Once the group is handed back we may be in the background, so the settings must be applied
  // while SIGTTOU is still ignored. The signal mask comes last, so a pending SIGINT cannot strike
  // before the terminal is restored.
  if (startedGroup_ > 0) ::tcsetpgrp(STDIN_FILENO, startedGroup_);
  found_.apply();
  if (interruptFd_ >= 0) ::close(interruptFd_);
  ::sigaction(SIGQUIT, &oldQuit_, nullptr);
  ::sigaction(SIGTSTP, &oldStop_, nullptr);
  ::sigaction(SIGTTOU, &oldTtou_, nullptr);
  // The handlers go before the data they read is cleared.
  if (restoreOnSignal.known) {
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGHUP, &oldHup_, nullptr);
    restoreOnSignal = {};
  }
  ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void TerminalIo::write(std::string_view text) {
  // ESC, or CSI as one byte.
  if (text.find_first_of("\x1b\x9b") != std::string_view::npos) modes_.changed = true;
  send(text);
}

void TerminalIo::send(std::string_view text) {
  unsent_ += text;
  // Counted even while the text is held, so column_ already stands where the cursor will be after
  // the flush.
  column_ = columnAfter(column_, text);
  if (!holding_) flush();
}

void TerminalIo::flush() {
  // A flush also ends the holding: later text goes out at once until output is held again.
  holding_ = false;
  const bool reset = modes_.resetPending && outputIsTerminal_;
  modes_.resetPending = false;
  if (reset) unsent_.insert(0, host::TERMINAL_MODES_RESET);
  if (unsent_.empty()) return;
  // The reset may not have reached the terminal, so the modes still count as changed. The text
  // itself is dropped even after a failure.
  if (!writeAll(STDOUT_FILENO, unsent_) && reset) modes_.changed = true;
  unsent_.clear();
}

void TerminalIo::clearScreen() {
  // Sent past write, so our own sequence does not mark the modes as changed. columnAfter does not
  // follow cursor moves, so the column is set by hand.
  if (outputIsTerminal_) send("\x1b[H\x1b[2J");
  column_ = 0;
}

std::size_t TerminalIo::screenWidth() const {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void TerminalIo::readMore() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    // An interrupted or empty-handed read leaves ended_ alone, and the caller polls again.
    pending_.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

LineInput TerminalIo::readLine(std::string_view typed) {
  flush();
  return editing_ ? editLine(typed) : readPlainLine(typed);
}

LineInput TerminalIo::editLine(std::string_view typed) {
  // The editor counts from where the prompt ended: after "C:\>" on a fresh row that is column 4.
  LineEditor editor(column_, screenWidth());
  std::string shown;
  for (const char byte : typed) shown += editor.feed(byte);
  for (;;) {
    std::size_t taken = 0;
    // Stops at the key that ends the line. With "DIR\nCLS\n" pending, DIR is returned and "CLS\n"
    // waits for the next read.
    while (taken < pending_.size() && editor.state() == LineEditor::State::EDITING)
      shown += editor.feed(pending_[taken++]);
    pending_.erase(0, taken);
    write(shown);
    shown.clear();
    switch (editor.state()) {
      case LineEditor::State::ENTERED: return {LineInput::Kind::LINE, editor.line()};
      case LineEditor::State::CANCELLED: return {LineInput::Kind::CANCELLED, {}};
      case LineEditor::State::ENDED:
        write("\n");
        return {LineInput::Kind::END, {}};
      case LineEditor::State::EDITING: break;
    }
    // Tested after the pending bytes are used, so a last line without Enter is still returned; the
    // next call then reports the end.
    if (ended_) {
      write("\n");
      if (!editor.line().empty()) return {LineInput::Kind::LINE, editor.line()};
      return {LineInput::Kind::END, {}};
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptFd_, POLLIN, 0}};
    // Waits without limit unless an Esc is open; a timeout then means that Esc was pressed alone,
    // and the line is cancelled.
    const int ready = ::poll(fds, 2, editor.escapeWaiting() ? ESCAPE_WAIT_MS : -1);
    if (ready < 0) {
      if (errno != EINTR) ended_ = true;
      continue;
    }
    if (ready == 0) {
      shown += editor.escapeAlone();
      continue;
    }
    // Looked at before the input, so Ctrl-C also discards keys typed ahead.
    if (fds[1].revents & POLLIN) {
      takeInterrupt();
      pending_.clear();
      write("^C\n");
      return {LineInput::Kind::CANCELLED, {}};
    }
    // Hang-ups and errors are read too: the read sets ended_, without which poll would return at
    // once again and again.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readMore();
  }
}

LineInput TerminalIo::readPlainLine(std::string_view typed) {
  // The text typed ahead is shown here and joined to the front of whatever line is read.
  write(typed);
  for (;;) {
    // One read may bring several lines; those after the first stay pending.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return {LineInput::Kind::LINE, std::string(typed) + line};
    }
    if (ended_) {
      // Input that ends without a newline still gives its last line.
      if (!pending_.empty() || !typed.empty()) {
        std::string line = std::string(typed) + pending_;
        pending_.clear();
        return {LineInput::Kind::LINE, std::move(line)};
      }
      return {LineInput::Kind::END, {}};
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      ended_ = true;
      continue;
    }
    if (fds[1].revents & POLLIN) {
      takeInterrupt();
      pending_.clear();
      write("\n");
      return {LineInput::Kind::CANCELLED, {}};
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readMore();
  }
}

bool TerminalIo::takeInterrupt() {
  if (interruptFd_ < 0) return false;
  bool taken = false;
  // Drains every waiting notice, so an old Ctrl-C does not cancel the next line.
  signalfd_siginfo info{};
  while (::read(interruptFd_, &info, sizeof info) > 0) taken = true;
  return taken;
}

std::optional<std::uint8_t> TerminalIo::takePending() {
  if (pending_.empty()) return std::nullopt;
  const auto key = static_cast<std::uint8_t>(pending_.front());
  pending_.erase(0, 1);
  return key;
}

std::optional<std::uint8_t> TerminalIo::readKey() {
  flush();
  if (auto key = takePending()) return key;
  if (ended_) return std::nullopt;
  // A file or pipe has no modes to change. What is read beyond the first byte stays pending for
  // later calls.
  if (!inputIsTerminal_) {
    readMore();
    return takePending();
  }
  termios line{};
  if (::tcgetattr(STDIN_FILENO, &line) != 0) return std::nullopt;
  termios raw = line;
  // With ISIG off, Ctrl-C comes back as the byte 3 instead of raising SIGINT. The settings kept in
  // line are put back before returning.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  std::optional<std::uint8_t> key;
  unsigned char byte = 0;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) {
    key = byte;
    if (byte == ESC) {
      // The rest of a function key's sequence belongs to this key.
      raw.c_cc[VMIN] = 0;
      // Reads now return what is there, or nothing after a tenth of a second, which ends the loop.
      // A function key thus yields only its ESC, and its other bytes do not turn up as separate
      // keys.
      raw.c_cc[VTIME] = 1;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      char rest[16];
      while (::read(STDIN_FILENO, rest, sizeof rest) > 0) {
      }
    }
  } else {
    ended_ = true;
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &line);
  return key;
}

}  // namespace platform::interpreter
