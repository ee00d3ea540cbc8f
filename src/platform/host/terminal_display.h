// The terminal as the machine's screen, through ncursesw: shows page 0 of
// video memory with the console's cursor and the mouse pointer, sending only
// the cells that changed. The only class that touches curses.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/devices.h"
#include "platform/host/cell_style.h"
#include "platform/host/frame_bytes.h"
#include "platform/host/mouse_pointer.h"
#include "platform/video.h"

struct screen;  // ncurses' SCREEN

namespace platform::host {

class TerminalDisplay final : public Display {
 public:
  struct Options {
    // Turns on the terminal's mouse reports (with motion) while claimed.
    bool mouseReports = false;
    // The terminal's descriptors; -1 takes stdin and stdout when both are
    // terminals, else /dev/tty.
    int inputFd = -1;
    int outputFd = -1;
  };

  // Invariant: console and pointer are borrowed and outlive the display.
  TerminalDisplay(const Console& console, const MousePointer& pointer, Options options);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Throws std::runtime_error naming the fault when the terminal (TERM)
  // cannot be the screen.
  void claim() override;
  void release() override;
  void releaseShowingScreen() override;
  bool claimed() const override { return claimed_; }
  void present() override;
  [[noreturn]] void haltForever() override;

  // Where keys come from, claimed or not.
  int inputFd() const { return inputFd_; }
  // Readable when the terminal has changed its size; present() empties it.
  int resizeFd() const { return resizePipe_[0]; }
  // One ring of the terminal's bell.
  void bell();

 private:
  static constexpr int CELLS = VideoMemory::ROWS * VideoMemory::COLUMNS;

  void openScreen();
  void closeScreen();
  void leaveSetUpState();
  // Takes back a screen that has sent nothing to the terminal.
  void abandonScreen();
  bool takeResize();
  void showTooSmall();
  void drawCells();
  // The cell as curses draws it: its character, attributes and pair.
  struct CursesLook {
    wchar_t ch = L' ';
    unsigned long attributes = 0;
    short pair = 0;
  };
  CursesLook lookOf(const Cell& cell);
  short pairFor(int fore, int back);
  void placeCursor();
  void writeTerminal(const char* bytes) const;
  void writeTerminal(std::string_view bytes) const;
  void printLeftOver() const;
  void printScreen() const;
  void giveBack();
  // curses writes an update into memory between these two, and the update
  // goes to the terminal in one write.
  void beginFrame();
  void endFrame();
  // The attribute reset left out after the last update, when curses must
  // find the terminal in its normal attributes again.
  void restoreAttributes();

  const Console& console_;
  const MousePointer& pointer_;
  Options options_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int ttyFd_ = -1;  // /dev/tty when we opened it
  std::array<int, 2> resizePipe_{-1, -1};

  bool claimed_ = false;
  bool terminalChecked_ = false;
  screen* screen_ = nullptr;  // null while unclaimed, or when no terminal description fits
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  termios savedTermios_{};
  bool termiosSaved_ = false;
  struct sigaction savedResizeAction_{};

  bool utf8_ = true;  // else the line-drawing set and ASCII
  int frameFd_ = -1;     // a memory file the updates are collected in
  int cursesFd_ = -1;    // the descriptor curses writes to
  int terminalFd_ = -1;  // that descriptor's terminal while a frame is collected
  // The last cell drawn carried colours only: leaving the reset out then
  // keeps the terminal right, since curses sets both colours of every cell
  // that follows.
  bool lastCellPlain_ = false;
  std::string resetLeftOut_;
  ColorSettingFilter colorFilter_;
  // The colours the last cell was drawn in: a blank's foreground does not
  // show, so a blank keeps it and needs no change of colours.
  TerminalStyle lastStyle_{};

  int colors_ = 0;
  std::array<short, 256> pairs_{};  // terminal fore * 16 + back -> pair, 0 = none yet
  short nextPair_ = 1;

  // What the terminal shows, to send only what changed.
  std::array<Cell, CELLS> shown_{};
  bool shownValid_ = false;
  bool tooSmall_ = false;
  std::uint64_t shownGeneration_ = 0;
  MousePointer shownPointer_{};
  int cursorRow_ = 0, cursorColumn_ = 0;
  int cursorVisible_ = -1;  // as last set: 0, 1, or -1 for not yet
};

}  // namespace platform::host
