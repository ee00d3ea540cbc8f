#include "platform/host/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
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

// Last: curses defines names the standard library uses.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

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
constexpr const char* TOO_SMALL = "Please enlarge the terminal to 80 x 25.";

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
  frameFd_ = ::memfd_create("frame", MFD_CLOEXEC);
}

TerminalDisplay::~TerminalDisplay() {
  if (claimed_) release();
  for (int fd : resizePipe_)
    if (fd >= 0) ::close(fd);
  if (ttyFd_ >= 0) ::close(ttyFd_);
  if (frameFd_ >= 0) ::close(frameFd_);
}

void TerminalDisplay::claim() {
  if (claimed_) return;
  termiosSaved_ = ::tcgetattr(inputFd_, &savedTermios_) == 0;
  struct sigaction action{};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  resizeSignalFd.store(resizePipe_[1]);
  ::sigaction(SIGWINCH, &action, &savedResizeAction_);
  try {
    openScreen();
  } catch (...) {
    ::sigaction(SIGWINCH, &savedResizeAction_, nullptr);
    resizeSignalFd.store(-1);
    throw;
  }
  if (screen_ && options_.mouseReports) writeTerminal(MOUSE_ON);
  if (!screen_ && termiosSaved_) {
    // No description fits the terminal: keys still come one at a time.
    termios keys = savedTermios_;
    ::cfmakeraw(&keys);
    keys.c_oflag |= OPOST;
    ::tcsetattr(inputFd_, TCSADRAIN, &keys);
  }
  claimed_ = true;
}

void TerminalDisplay::openScreen() {
  utf8_ = useLocaleCharacters();
  auto open = [](int fd, const char* mode) {
    const int copy = ::dup(fd);
    std::FILE* file = copy >= 0 ? ::fdopen(copy, mode) : nullptr;
    if (!file && copy >= 0) ::close(copy);
    return file;
  };
  out_ = open(outputFd_, "w");
  in_ = open(inputFd_, "r");
  if (!out_ || !in_) {
    closeScreen();
    return;
  }
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, out_, in_);
  if (!screen_) {
    closeScreen();
    if (auto problem = terminalProblem()) throw std::runtime_error(*problem);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("the terminal type '") + (type ? type : "") +
                             "' cannot be set up");
  }
  set_term(screen_);
  cursesFd_ = fileno(out_);
  // Anything drawn for a terminal without cursor placement is garbage. The
  // description curses has just read tells; the terminal type cannot change
  // while the program runs, so once is enough.
  if (!terminalChecked_) {
    const char* placement = tigetstr("cup");
    if (!placement || placement == reinterpret_cast<char*>(-1) || !*placement) {
      abandonScreen();
      const auto problem = terminalProblem();
      throw std::runtime_error(problem.value_or("the terminal cannot place the cursor"));
    }
    terminalChecked_ = true;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut an update short for waiting input
  scrollok(stdscr, FALSE);
  leaveSetUpState();
  colors_ = 0;
  if (!coloursRefused() && has_colors() && start_color() == OK) {
    // Pair 0 is the terminal's own colours, which no cell uses: every cell
    // after the normal attributes sets both its colours.
    colors_ = COLORS;
    use_default_colors();
  }
  lastCellPlain_ = false;
  resetLeftOut_.clear();
  colorFilter_.forget();
  lastStyle_ = {};
  pairs_.fill(0);
  nextPair_ = 1;
  shownValid_ = false;
  tooSmall_ = false;
  cursorVisible_ = -1;
}

void TerminalDisplay::leaveSetUpState() {
  // Until curses has come back from an endwin() it takes itself for a
  // program that only moves the cursor now and then, and sends out what it
  // has at every move: an update of the screen became dozens of writes.
  // Here, while nothing has reached the terminal, an endwin() into the
  // memory file, whose bytes are dropped, and an update that takes the
  // screen up again, whose bytes begin the first frame. The terminal's modes
  // stay as set: curses cannot set them through the memory file. The
  // colours are started after this, so that nothing resets the palette.
  if (frameFd_ >= 0 && cursesFd_ >= 0) beginFrame();
  if (terminalFd_ >= 0) {
    endwin();
    if (::lseek(frameFd_, 0, SEEK_SET) != 0) {
      // The bytes to drop cannot be dropped: the memory file goes with
      // them, and updates go straight to the terminal from now on.
      ::dup3(terminalFd_, cursesFd_, O_CLOEXEC);
      ::close(terminalFd_);
      terminalFd_ = -1;
      ::close(frameFd_);
      frameFd_ = -1;
    }
    refresh();
  }
  keypad(stdscr, FALSE);  // the keyboard decodes the bytes itself
  meta(stdscr, TRUE);
  if (terminalFd_ < 0) return;
  // The memory file keeps its bytes and its offset for the first frame.
  ::dup3(terminalFd_, cursesFd_, O_CLOEXEC);
  ::close(terminalFd_);
  terminalFd_ = -1;
}

void TerminalDisplay::abandonScreen() {
  // Nothing has reached the terminal yet, and nothing is to: what curses
  // holds for it goes into the memory file and is dropped, and the modes it
  // set are put back by hand.
  if (frameFd_ >= 0) beginFrame();
  endwin();
  if (terminalFd_ >= 0) {
    ::dup3(terminalFd_, cursesFd_, O_CLOEXEC);
    ::close(terminalFd_);
    terminalFd_ = -1;
    if (::lseek(frameFd_, 0, SEEK_SET) != 0) {
      ::close(frameFd_);
      frameFd_ = -1;
    }
  }
  delscreen(screen_);
  screen_ = nullptr;
  closeScreen();
  if (termiosSaved_) ::tcsetattr(inputFd_, TCSADRAIN, &savedTermios_);
}

void TerminalDisplay::closeScreen() {
  if (screen_) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  in_ = out_ = nullptr;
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
  if (screen_) {
    restoreAttributes();
    if (options_.mouseReports) writeTerminal(MOUSE_OFF);
    curs_set(1);
  }
  closeScreen();
  if (termiosSaved_) ::tcsetattr(inputFd_, TCSADRAIN, &savedTermios_);
  ::sigaction(SIGWINCH, &savedResizeAction_, nullptr);
  resizeSignalFd.store(-1);
  takeResize();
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
  const bool resized = takeResize();
  if (!screen_) return;
  if (resized) {
    winsize size{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);  // the terminal may have mangled what it showed
    shownValid_ = false;
    tooSmall_ = false;
  }
  if (LINES < VideoMemory::ROWS || COLS < VideoMemory::COLUMNS) {
    if (!tooSmall_) showTooSmall();
    return;
  }
  if (tooSmall_) {
    werase(stdscr);
    tooSmall_ = false;
    shownValid_ = false;
  }
  const int column = std::min(console_.column(), VideoMemory::COLUMNS);
  if (shownValid_ && shownGeneration_ == console_.video().generation() &&
      shownPointer_ == pointer_ && cursorRow_ == console_.row() && cursorColumn_ == column &&
      cursorVisible_ == (console_.cursorVisible() ? 1 : 0))
    return;
  beginFrame();
  drawCells();
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
  endFrame();
}

void TerminalDisplay::beginFrame() {
  if (frameFd_ < 0 || cursesFd_ < 0 || terminalFd_ >= 0) return;
  terminalFd_ = ::fcntl(cursesFd_, F_DUPFD_CLOEXEC, 0);
  if (terminalFd_ < 0) return;
  if (::dup2(frameFd_, cursesFd_) < 0) {
    ::close(terminalFd_);
    terminalFd_ = -1;
  }
}

void TerminalDisplay::endFrame() {
  if (terminalFd_ < 0) return;
  // The descriptor shares its offset with the memory file. The frame is what
  // lies before it: the file is only rewound, never cut, and what lies past
  // the offset is an earlier frame's.
  const off_t size = ::lseek(frameFd_, 0, SEEK_CUR);
  ::dup3(terminalFd_, cursesFd_, O_CLOEXEC);
  ::close(terminalFd_);
  terminalFd_ = -1;
  std::string frame(static_cast<std::size_t>(std::max<off_t>(size, 0)), '\0');
  std::size_t done = 0;
  while (done < frame.size()) {
    const ssize_t n = ::pread(frameFd_, frame.data() + done, frame.size() - done,
                              static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  frame.resize(done);
  if (::lseek(frameFd_, 0, SEEK_SET) != 0) {
    ::close(frameFd_);
    frameFd_ = -1;  // updates go straight to the terminal from now on
  }
  std::size_t keep = frame.size();
  // Only where every pair of colours has a pair of its own does no cell fall
  // back to pair 0, which would find the last cell's colours.
  if (colors_ >= 16 && COLOR_PAIRS > 256 && lastCellPlain_) {
    keep = trailingResetStart(frame);
    if (keep < frame.size()) resetLeftOut_ = frame.substr(keep);
  } else {
    resetLeftOut_.clear();
  }
  writeTerminal(colorFilter_.filter(std::string_view(frame).substr(0, keep)));
}

void TerminalDisplay::restoreAttributes() {
  if (resetLeftOut_.empty()) return;
  writeTerminal(resetLeftOut_);
  resetLeftOut_.clear();
  colorFilter_.forget();
}

void TerminalDisplay::showTooSmall() {
  restoreAttributes();
  lastCellPlain_ = false;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  mvwaddnstr(stdscr, 0, 0, TOO_SMALL, std::max(COLS, 1));
  cursorVisible_ = -1;
  beginFrame();
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
  endFrame();
  tooSmall_ = true;
  shownValid_ = false;
}

void TerminalDisplay::drawCells() {
  const VideoMemory& video = console_.video();
  // The changed cells of a row go to curses run by run: placing a run costs
  // no more than placing one cell, and curses' own character handling (line
  // ends, wide characters) has nothing to do for the narrow ones drawn here.
  std::array<cchar_t, VideoMemory::COLUMNS> run{};
  for (int row = 1; row <= VideoMemory::ROWS; ++row) {
    int runStart = 0;
    int runLength = 0;
    auto flush = [&] {
      if (runLength > 0) mvwadd_wchnstr(stdscr, row - 1, runStart - 1, run.data(), runLength);
      runLength = 0;
    };
    for (int column = 1; column <= VideoMemory::COLUMNS; ++column) {
      Cell cell = video.at(row, column);
      if (pointer_.shown && pointer_.row == row && pointer_.column == column)
        cell = pointerCell(cell, pointer_.screenMask, pointer_.cursorMask);
      Cell& shown = shown_[static_cast<std::size_t>((row - 1) * VideoMemory::COLUMNS + column - 1)];
      if (shownValid_ && shown == cell) {
        flush();
        continue;
      }
      if (runLength == 0) runStart = column;
      const CursesLook look = lookOf(cell);
      const wchar_t text[2] = {look.ch, L'\0'};
      setcchar(&run[static_cast<std::size_t>(runLength++)], text, static_cast<attr_t>(look.attributes),
               look.pair, nullptr);
      shown = cell;
    }
    flush();
  }
  shownValid_ = true;
  shownGeneration_ = video.generation();
  shownPointer_ = pointer_;
}

TerminalDisplay::CursesLook TerminalDisplay::lookOf(const Cell& cell) {
  TerminalStyle style = styleOf(cell.colors, colors_);
  const bool blank = cell.ch == 0 || cell.ch == ' ' || cell.ch == 255;
  auto plain = [](const TerminalStyle& s) { return !s.bold && !s.blink && !s.reverse; };
  if (blank && plain(style) && plain(lastStyle_) && style.back == lastStyle_.back)
    style.fore = lastStyle_.fore;
  lastStyle_ = style;
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const short pair = colors_ > 0 ? pairFor(style.fore, style.back) : 0;
  wchar_t ch = L' ';
  if (style.hidden) {
    // Left blank: a character in its background's colour is not to be read.
  } else if (utf8_) {
    ch = static_cast<wchar_t>(cp437::toUnicode(cell.ch));
  } else {
    const NarrowGlyph glyph = narrowGlyph(cell.ch);
    const chtype lineDrawing = glyph.lineDrawing ? NCURSES_ACS(glyph.lineDrawing) : 0;
    if ((lineDrawing & A_CHARTEXT) != 0) {
      // The terminal's own line-drawing character, or the ASCII curses
      // puts in its place when the terminal has none.
      ch = static_cast<wchar_t>(lineDrawing & A_CHARTEXT);
      attributes |= lineDrawing & A_ALTCHARSET;
    } else {
      ch = static_cast<wchar_t>(glyph.ascii);
    }
  }
  lastCellPlain_ = attributes == A_NORMAL && pair != 0;
  return {ch, attributes, pair};
}

short TerminalDisplay::pairFor(int fore, int back) {
  short& pair = pairs_[static_cast<std::size_t>((fore & 15) * 16 + (back & 15))];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_pair(nextPair_, static_cast<short>(fore), static_cast<short>(back)) == OK)
      pair = nextPair_++;
  }
  return pair;
}

void TerminalDisplay::placeCursor() {
  const int visible = console_.cursorVisible() ? 1 : 0;
  if (visible != cursorVisible_) {
    curs_set(visible);
    cursorVisible_ = visible;
  }
  cursorRow_ = console_.row();
  cursorColumn_ = std::min(console_.column(), VideoMemory::COLUMNS);
  // A hidden cursor may stay where the last cell left it.
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) wmove(stdscr, cursorRow_ - 1, cursorColumn_ - 1);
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
  if (screen_) {
    beep();
  } else {
    writeTerminal("\a");
  }
}

void TerminalDisplay::writeTerminal(const char* bytes) const {
  writeTerminal(std::string_view(bytes));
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
  writeTerminal(text.c_str());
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
  writeTerminal(text.c_str());
}

}  // namespace platform::host
