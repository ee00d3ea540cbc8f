// The terminal as the machine's screen: shows page 0 of video memory with
// the console's cursor and the mouse pointer, sending only the cells that
// changed, each update in one write. The terminal's abilities come from its
// terminfo description (through ncursesw's terminfo layer).
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/host/mouse_pointer.h"
#include "platform/host/screen_update.h"
#include "platform/host/terminal_description.h"
#include "platform/video.h"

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
    // The terminal's description when it was read before (by a program
    // started ahead, while it waited); else it is read at the first claim.
    std::optional<TerminalDescription> description = std::nullopt;
  };

  // Invariant: console and pointer are borrowed and outlive the display.
  TerminalDisplay(const Console& console, const MousePointer& pointer, Options options);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Throws std::runtime_error naming the fault when the terminal (TERM)
  // cannot be the screen; nothing has been sent to it then.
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
  void describeTerminal();
  void takeTerminalSize();
  bool takeResize();
  void showTooSmall();
  void giveBack();
  // Sends the bytes with whatever the claim has still to send before them.
  void send(std::string bytes);
  void writeTerminal(std::string_view bytes) const;
  void printLeftOver() const;
  void printScreen() const;

  const Console& console_;
  const MousePointer& pointer_;
  Options options_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int ttyFd_ = -1;  // /dev/tty when we opened it
  std::array<int, 2> resizePipe_{-1, -1};

  bool claimed_ = false;
  termios savedTermios_{};
  bool termiosSaved_ = false;
  struct sigaction savedResizeAction_{};

  // Read at the first claim: the terminal type cannot change while the
  // program runs. The update refers to the description.
  std::optional<TerminalDescription> description_;
  std::optional<ScreenUpdate> update_;
  std::optional<LookTable> looks_;
  bool utf8_ = true;  // else the line-drawing set and ASCII
  int colors_ = 0;    // 0 without colours (none, or NO_COLOR)
  bool marginsOff_ = false;  // the terminal's wrap at the right edge is off while claimed
  // What the claim sends with the first update: until then nothing has
  // reached the terminal, and a release has nothing to take back.
  std::string claimBytes_;
  bool sent_ = false;

  int rows_ = 0, columns_ = 0;  // the terminal's size
  // The cells last drawn, pointer included, and their looks.
  std::array<Cell, static_cast<std::size_t>(VideoMemory::ROWS * VideoMemory::COLUMNS)> cells_{};
  bool cellsKnown_ = false;
  ScreenUpdate::Screen target_{};
  bool shownValid_ = false;
  bool tooSmall_ = false;
  std::uint64_t shownGeneration_ = 0;
  MousePointer shownPointer_{};
  int cursorRow_ = 0, cursorColumn_ = 0;
  int cursorVisible_ = -1;  // as last set: 0, 1, or -1 for not yet
};

}  // namespace platform::host
