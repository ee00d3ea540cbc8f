// Bytes the terminal renderer sends for typical updates, measured on a
// pseudo-terminal of 80 x 25 (reported as the "bytes" counter per present).
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/mouse_pointer.h"
#include "platform/host/screen_update.h"
#include "platform/host/terminal_description.h"
#include "platform/host/terminal_display.h"
#include "platform/video.h"

namespace {

using platform::Colors;
using platform::host::MousePointer;
using platform::host::TerminalDisplay;

// The two ends of a pseudo-terminal of 80 x 25.
struct Pty {
  // Opens both ends or aborts, since there is nothing to measure without them. O_NOCTTY keeps the
  // pseudo-terminal from becoming the controlling terminal of the benchmark's process. The master
  // is made non-blocking so that a read with nothing waiting returns at once instead of hanging.
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::abort();
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) std::abort();
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~Pty() {
    ::close(slave);
    ::close(master);
  }
  // A copy would close the same two descriptors a second time.
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  int master = -1;
  int slave = -1;
};

// A display drawing a menu-like screen on the slave side; the master side is
// read to count what was sent.
class PtyScreen {
 public:
  // The menu's first frame is presented and drained here, so a benchmark starts with that frame
  // already on the terminal and no bytes of it in its count.
  PtyScreen() {
    console.color(15, 1);
    console.cls();
    for (int row = 4; row <= 20; ++row)
      video.write(0, row, 13, " 1  Word processor                 18  Spreadsheet", Colors::of(14, 1));
    display.claim();
    display.present();
    drain();
  }
  // The display is released while the slave is still open: pty is declared before display and so
  // destroyed after it.
  ~PtyScreen() {
    display.release();
    drain();
  }
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Bytes sent since the last call.
  long drain() {
    // Reads until the master has nothing more to give, so one update may take several reads. An
    // empty non-blocking master gives -1, which ends the loop just as 0 does.
    long total = 0;
    char bytes[65536];
    for (;;) {
      const auto n = ::read(pty.master, bytes, sizeof bytes);
      if (n <= 0) return total;
      total += n;
    }
  }

  // Members are initialised in this order, so TERM is set and the pseudo-terminal, video memory,
  // console and pointer exist before the display that uses them.
  bool termSet = ::setenv("TERM", "xterm-256color", 1) == 0;
  Pty pty;
  platform::VideoMemory video;
  platform::Console console{video};
  MousePointer pointer;
  TerminalDisplay display{console, pointer, TerminalDisplay::Options{false, pty.slave, pty.slave}};
};

// Takes the total over all iterations; kAvgIterations divides it by their number.
void report(benchmark::State& state, long bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Nothing is written between two presents, so this is the base cost of a present.
void UnchangedScreen(benchmark::State& state) {
  PtyScreen screen;
  long bytes = 0;
  for (auto _ : state) {
    screen.display.present();
    bytes += screen.drain();
  }
  report(state, bytes);
}
BENCHMARK(UnchangedScreen);

void ClockTick(benchmark::State& state) {
  PtyScreen screen;
  long bytes = 0;
  int second = 0;
  for (auto _ : state) {
    char clock[16];
    // The hour stays 14 while minutes and seconds wrap: second 3661 gives 61 % 60 = 1 and 3661 %
    // 60 = 1, so "14:01:01". Consecutive texts always differ, mostly in the last digit alone.
    std::snprintf(clock, sizeof clock, "14:%02d:%02d", second / 60 % 60, second % 60);
    ++second;
    screen.video.write(0, 2, 70, clock, Colors::of(15, 1));
    screen.display.present();
    bytes += screen.drain();
  }
  report(state, bytes);
}
BENCHMARK(ClockTick);

void PointerMove(benchmark::State& state) {
  PtyScreen screen;
  screen.pointer = MousePointer{true, 12, 40, 0x0000, 0x0F1E};
  // Shows the pointer once before counting, so that the loop measures moves and not its first
  // appearance.
  screen.display.present();
  screen.drain();
  long bytes = 0;
  for (auto _ : state) {
    // Swaps between columns 40 and 41, so every present has a move to one neighbouring cell.
    screen.pointer.column = screen.pointer.column == 40 ? 41 : 40;
    screen.display.present();
    bytes += screen.drain();
  }
  report(state, bytes);
}
BENCHMARK(PointerMove);

void WholeScreenNew(benchmark::State& state) {
  PtyScreen screen;
  long bytes = 0;
  bool odd = false;
  for (auto _ : state) {
    // Both the character and the colours change with each pass, 14 on 4 and then 15 on 1, so none
    // of the 2000 cells matches the frame before.
    odd = !odd;
    screen.console.color(odd ? 14 : 15, odd ? 4 : 1);
    screen.console.cls();
    for (int row = 1; row <= 25; ++row)
      screen.video.write(0, row, 1, std::string(80, odd ? '\xB0' : '\xC4'),
                          screen.console.colors());
    screen.display.present();
    bytes += screen.drain();
  }
  report(state, bytes);
}
BENCHMARK(WholeScreenNew);

}  // namespace

namespace {

// The first frame of a menu-like screen, composed without a terminal: the
// work of a start-up's first update.
void FirstFrameComposed(benchmark::State& state) {
  using platform::host::ScreenUpdate;
  const auto loaded = platform::host::TerminalDescription::load("xterm-256color");
  if (!loaded.description) {
    state.SkipWithError("no xterm-256color description");
    return;
  }
  platform::VideoMemory video;
  platform::Console console(video);
  console.color(15, 1);
  console.cls();
  for (int row = 4; row <= 20; ++row) {
    video.write(0, row, 5, "\xb3", Colors::of(11, 1));
    video.write(0, row, 13, " 1 . Word processor", Colors::of(14, 1));
    video.write(0, row, 45, "18 . Spreadsheet", Colors::of(15, 1));
    video.write(0, row, 78, "\xb3", Colors::of(11, 1));
  }
  ScreenUpdate::Screen screen;
  // Rows and columns count from 1, the array from 0: row 1, column 1 goes to 0 and row 25, column
  // 80 to 24 * 80 + 79 = 1999.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      screen[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
          platform::host::lookOf(video.at(row, column), 256);
  ScreenUpdate update(*loaded.description, true, true);
  std::string bytes;
  for (auto _ : state) {
    // The same screen is drawn in each pass, so the update must forget it first to compose a first
    // frame again.
    update.forget();
    bytes.clear();
    update.draw(screen, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  // The string is cleared in each pass and ends up holding one frame. Its size is multiplied by
  // the iterations because report() divides by them.
  report(state, static_cast<long>(bytes.size()) * static_cast<long>(state.iterations()));
}
BENCHMARK(FirstFrameComposed);

}  // namespace
