#include "platform/host/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/host/cell_style.h"
#include "platform/host/narrow_glyph.h"
#include "platform/host/terminal_setup.h"

namespace platform::host {
namespace {

// The write end of the claimed display's resize pipe. A signal handler can
// reach nothing else, so this one value lives outside the display.
std::atomic<int> resizeSignalFd{-1};

void onResize(int) {
  const int saved = errno;
  const int fd = resizeSignalFd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

constexpr const char* MOUSE_ON = "\033[?1003h\033[?1006h";
constexpr const char* MOUSE_OFF = "\033[?1003l\033[?1006l";
constexpr std::string_view TOO_SMALL = "Please enlarge the terminal to 80 x 25.";

int environmentNumber(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

// The select-graphic-rendition sequence of a style, from the reset on.
std::string sgrOf(const TerminalStyle& style, int terminalColors) {
  auto color = [](int base, int n) { return std::to_string(n < 8 ? base + n : base + 60 + n - 8); };
  // Without colours (none, or NO_COLOR) only the attributes are sent.
  std::string sgr = "\033[0";
  if (terminalColors >= 8) sgr += ";" + color(30, style.fore) + ";" + color(40, style.back);
  if (style.bold) sgr += ";1";
  if (style.blink) sgr += ";5";
  if (style.reverse) sgr += ";7";
  return sgr + "m";
}

// Only the background of a cell, over the terminal's own foreground.
std::string backgroundSgr(Colors colors, int terminalColors) {
  if (terminalColors < 8) return "\033[0m";
  const int back = styleOf(colors, terminalColors).back;
  return "\033[0;" + std::to_string(back < 8 ? 40 + back : 100 + back - 8) + "m";
}

}  // namespace

TerminalDisplay::TerminalDisplay(const Console& console, const MousePointer& pointer,
                                 Options options)
    : console_(console), pointer_(pointer), options_(options) {
  if (options_.inputFd >= 0 && options_.outputFd >= 0) {
    inputFd_ = options_.inputFd;
    outputFd_ = options_.outputFd;
  } else if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    inputFd_ = STDIN_FILENO;
    outputFd_ = STDOUT_FILENO;
  } else if ((ttyFd_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC)) >= 0) {
    inputFd_ = outputFd_ = ttyFd_;
  } else {
    inputFd_ = STDIN_FILENO;
    outputFd_ = STDOUT_FILENO;
  }
  if (::pipe2(resizePipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) resizePipe_ = {-1, -1};
}

TerminalDisplay::~TerminalDisplay() {
  if (claimed_) release();
  for (int fd : resizePipe_)
    if (fd >= 0) ::close(fd);
  if (ttyFd_ >= 0) ::close(ttyFd_);
}

void TerminalDisplay::describeTerminal() {
  if (description_) return;
  TerminalDescription::Loaded loaded;
  if (options_.description) {
    loaded.description = std::move(options_.description);
    options_.description.reset();
  } else {
    loaded = TerminalDescription::load(std::getenv("TERM"));
  }
  if (!loaded.description) throw std::runtime_error(loaded.problem);
  utf8_ = localeShowsUtf8();
  if (coloursRefused()) loaded.description->colors = 0;
  colors_ = loaded.description->colors;
  description_ = std::move(loaded.description);
  // A terminal that wraps at once from its last column would scroll at the
  // last cell of the screen: its wrap is turned off while it is the screen.
  marginsOff_ = description_->autoMargins && !description_->wrapPending &&
                !description_->autoMarginsOff.empty();
  update_.emplace(*description_, utf8_, description_->autoMargins && !marginsOff_);
  looks_.emplace(colors_);
}

void TerminalDisplay::claim() {
  if (claimed_) return;
  describeTerminal();
  termiosSaved_ = ::tcgetattr(inputFd_, &savedTermios_) == 0;
  if (termiosSaved_) {
    // Keys one at a time as they come, nothing echoed or turned into a
    // signal; the output as sent, line ends included.
    termios keys = savedTermios_;
    keys.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    keys.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    keys.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    keys.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    keys.c_cflag |= CS8;
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    ::tcsetattr(inputFd_, TCSANOW, &keys);
  }
  struct sigaction action{};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  resizeSignalFd.store(resizePipe_[1]);
  ::sigaction(SIGWINCH, &action, &savedResizeAction_);
  takeResize();
  takeTerminalSize();
  const TerminalDescription& d = *description_;
  claimBytes_.clear();
  if (!utf8_) claimBytes_ += d.lineDrawingEnable;
  claimBytes_ += d.enterScreen;
  claimBytes_ += d.keypadOff;  // the keyboard decodes the cursor keys' normal form
  claimBytes_ += d.metaOn;
  if (marginsOff_) claimBytes_ += d.autoMarginsOff;
  if (options_.mouseReports) claimBytes_ += MOUSE_ON;
  sent_ = false;
  update_->forget();
  shownValid_ = false;
  tooSmall_ = false;
  cursorVisible_ = -1;
  claimed_ = true;
}

void TerminalDisplay::takeTerminalSize() {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    return;
  }
  rows_ = environmentNumber("LINES");
  columns_ = environmentNumber("COLUMNS");
  // A terminal that tells nothing is taken for the common size.
  if (rows_ <= 0) rows_ = 24;
  if (columns_ <= 0) columns_ = 80;
}

void TerminalDisplay::release() {
  if (!claimed_) return;
  giveBack();
  printLeftOver();
}

void TerminalDisplay::releaseShowingScreen() {
  if (!claimed_) return;
  giveBack();
  printScreen();
}

void TerminalDisplay::giveBack() {
  if (sent_) {
    const TerminalDescription& d = *description_;
    std::string bytes;
    update_->attributesOff(bytes);
    if (options_.mouseReports) bytes += MOUSE_OFF;
    bytes += d.cursorNormal;
    bytes += d.moveTo(std::max(rows_, 1), 1);
    bytes += d.leaveScreen;
    if (marginsOff_) bytes += d.autoMarginsOn;
    writeTerminal(bytes);
  }
  // Else nothing reached the terminal, and there is nothing to take back.
  claimBytes_.clear();
  sent_ = false;
  if (termiosSaved_) ::tcsetattr(inputFd_, TCSADRAIN, &savedTermios_);
  ::sigaction(SIGWINCH, &savedResizeAction_, nullptr);
  resizeSignalFd.store(-1);
  takeResize();
  update_->forget();
  claimed_ = false;
}

bool TerminalDisplay::takeResize() {
  if (resizePipe_[0] < 0) return false;
  bool resized = false;
  char bytes[64];
  while (::read(resizePipe_[0], bytes, sizeof bytes) > 0) resized = true;
  return resized;
}

void TerminalDisplay::present() {
  if (!claimed_) return;
  if (takeResize()) {
    takeTerminalSize();
    update_->forget();  // the terminal may have mangled what it showed
    shownValid_ = false;
    tooSmall_ = false;
  }
  if (rows_ < VideoMemory::ROWS || columns_ < VideoMemory::COLUMNS) {
    if (!tooSmall_) showTooSmall();
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    update_->forget();
    shownValid_ = false;
  }
  const int column = std::min(console_.column(), VideoMemory::COLUMNS);
  const int visible = console_.cursorVisible() ? 1 : 0;
  if (shownValid_ && shownGeneration_ == console_.video().generation() &&
      shownPointer_ == pointer_ && cursorRow_ == console_.row() && cursorColumn_ == column &&
      cursorVisible_ == visible)
    return;
  const VideoMemory& video = console_.video();
  // Only the cells that changed are looked at again.
  for (int row = 1; row <= VideoMemory::ROWS; ++row) {
    for (int c = 1; c <= VideoMemory::COLUMNS; ++c) {
      Cell cell = video.at(row, c);
      if (pointer_.shown && pointer_.row == row && pointer_.column == c)
        cell = pointerCell(cell, pointer_.screenMask, pointer_.cursorMask);
      const auto at = static_cast<std::size_t>((row - 1) * VideoMemory::COLUMNS + c - 1);
      if (cellsKnown_ && cells_[at] == cell) continue;
      cells_[at] = cell;
      target_[at] = (*looks_)(cell);
    }
  }
  cellsKnown_ = true;
  std::string bytes;
  const TerminalDescription& d = *description_;
  // Hidden before the cells are drawn, shown after: the cursor never shows
  // where the drawing passes.
  if (visible == 0 && cursorVisible_ != 0) bytes += d.cursorHidden;
  update_->draw(target_, bytes);
  cursorRow_ = console_.row();
  cursorColumn_ = column;
  // A hidden cursor may stay where the last cell left it.
  if (visible) update_->moveCursor(cursorRow_, cursorColumn_, bytes);
  if (visible == 1 && cursorVisible_ != 1) bytes += d.cursorNormal;
  cursorVisible_ = visible;
  shownValid_ = true;
  shownGeneration_ = video.generation();
  shownPointer_ = pointer_;
  send(std::move(bytes));
}

void TerminalDisplay::showTooSmall() {
  const TerminalDescription& d = *description_;
  std::string bytes;
  update_->attributesOff(bytes);
  bytes += d.cursorHidden;
  bytes += d.clearScreen.empty() ? d.moveTo(1, 1) : d.clearScreen;
  bytes += TOO_SMALL.substr(0, static_cast<std::size_t>(std::max(columns_, 1)));
  update_->forget();
  cursorVisible_ = 0;
  tooSmall_ = true;
  shownValid_ = false;
  send(std::move(bytes));
}

void TerminalDisplay::send(std::string bytes) {
  if (!sent_) {
    bytes.insert(0, claimBytes_);
    claimBytes_.clear();
    sent_ = true;
  }
  writeTerminal(bytes);
}

void TerminalDisplay::haltForever() {
  present();
  // A terminal reports its hang-up without being asked to read; anything
  // else can only tell its end by reading.
  const bool terminal = ::isatty(inputFd_);
  for (;;) {
    pollfd fds[2] = {{inputFd_, static_cast<short>(terminal ? 0 : POLLIN), 0},
                     {resizePipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
    if ((fds[0].revents & POLLIN) != 0) {
      char bytes[256];
      if (::read(inputFd_, bytes, sizeof bytes) <= 0) break;
    }
    if ((fds[1].revents & POLLIN) != 0) present();
  }
  std::exit(128 + SIGHUP);
}

void TerminalDisplay::bell() {
  if (claimed_ && description_ && !description_->bell.empty()) {
    send(description_->bell);
  } else {
    writeTerminal("\a");
  }
}

void TerminalDisplay::writeTerminal(std::string_view bytes) const {
  while (!bytes.empty()) {
    const auto n = ::write(outputFd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The rows above the cursor, as a DOS screen keeps them after the program
// ends: blank rows at the top and blanks at the ends of rows left out.
void TerminalDisplay::printLeftOver() const {
  const VideoMemory& video = console_.video();
  const int lastRow = console_.column() > 1 ? console_.row() : console_.row() - 1;
  // The terminal still holds what it showed before the program; DOS shows
  // what video memory holds, so it starts from a clear screen.
  std::string text = "\033[0m\033[H\033[2J";
  for (int row = 1; row <= lastRow; ++row) {
    std::string line;
    for (int column = 1; column <= VideoMemory::COLUMNS; ++column) {
      const std::uint8_t ch = video.at(row, column).ch;
      if (utf8_) {
        cp437::appendUtf8(line, cp437::toUnicode(ch));
      } else {
        line += narrowGlyph(ch).ascii;
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += "\r\n";
  }
  writeTerminal(text);
}

// The screen as the terminal shows it after the program: cleared in the
// background under the cursor, which stays set for what comes next, and the
// rows above the cursor drawn cell by cell in their colours.
void TerminalDisplay::printScreen() const {
  const VideoMemory& video = console_.video();
  const int row = std::min(console_.row(), VideoMemory::ROWS);
  const int column = std::min(console_.column(), VideoMemory::COLUMNS);
  const int lastRow = column > 1 ? row : row - 1;
  const std::string background = backgroundSgr(video.at(row, column).colors, colors_);
  std::string text = background + "\033[H\033[2J";
  for (int r = 1; r <= lastRow; ++r) {
    text += "\033[" + std::to_string(r) + ";1H";
    std::string shownSgr;
    for (int c = 1; c <= VideoMemory::COLUMNS; ++c) {
      const Cell cell = video.at(r, c);
      const std::string sgr = sgrOf(styleOf(cell.colors, colors_), colors_);
      if (sgr != shownSgr) text += shownSgr = sgr;
      if (utf8_) {
        cp437::appendUtf8(text, cp437::toUnicode(cell.ch));
      } else {
        text += narrowGlyph(cell.ch).ascii;
      }
    }
  }
  text += "\033[0m" + background;
  text += "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  writeTerminal(text);
}

}  // namespace platform::host
