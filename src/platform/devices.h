// The devices of the machine as the programs use them, each behind an
// interface with a host backend (platform/host) and a scripted one for tests
// (platform/scripted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace platform {

// Keys come from the type-ahead buffer first, then from the terminal.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // A key if one is waiting; never blocks.
  virtual std::optional<Key> poll() = 0;
  // Blocks until a key comes.
  virtual Key read() = 0;
  // Blocks until a key is waiting, the mouse has something new to report, or
  // timeoutMs has passed (a negative timeout waits without limit). Screens
  // that poll call this between polls, so that an idle loop uses no CPU.
  virtual void waitForInput(int timeoutMs) = 0;
};

// The mouse driver (interrupt 33h), functions 0, 1, 2, 3, 5 and 10.
class MouseDriver {
 public:
  virtual ~MouseDriver() = default;
  // Whether a driver is installed on this machine.
  virtual bool installed() const = 0;
  // Function 0: resets the driver (pointer hidden) and returns its buttons.
  virtual int reset() = 0;
  virtual void show() = 0;  // function 1
  virtual void hide() = 0;  // function 2
  struct Position {
    int x = 0;  // virtual pixels, 0-639
    int y = 0;  // virtual pixels, 0-199
  };
  virtual Position position() const = 0;  // function 3
  // Function 5: presses of a button (0 left, 1 right, 2 middle) since the
  // last question about it.
  virtual int pressCount(int button) = 0;
  // Function 10 with a software cursor: the cell under the pointer is shown
  // as (cell AND screenMask) XOR cursorMask.
  virtual void setTextCursor(std::uint16_t screenMask, std::uint16_t cursorMask) = 0;
};

struct Tone {
  int frequencyHz = 0;
  double durationTicks = 0;  // 18.2 ticks a second
  friend bool operator==(const Tone&, const Tone&) = default;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues the tones of one call, played one after the other.
  virtual void play(const std::vector<Tone>& tones) = 0;
};

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;  // lets a clock display wait exactly for the next second

  std::string dosDate() const;  // MM-DD-YYYY
  std::string dosTime() const;  // HH:MM:SS
  int secondsSinceMidnight() const { return hour * 3600 + minute * 60 + second; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
  // Waits without reading keys (a program's timed pause).
  virtual void sleepMs(int ms) = 0;
};

// LPT1. Throws DosError 25 (not ready) or 27 (out of paper).
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
};

// The terminal as the program's screen: shows video memory page 0 with the
// console's cursor and the mouse pointer.
class Display {
 public:
  virtual ~Display() = default;
  // Takes the terminal into the renderer / gives it back (restoring what the
  // program found, with the lines printed above the cursor left showing, as
  // a DOS screen keeps them). Claims and releases pair up.
  virtual void claim() = 0;
  virtual void release() = 0;
  // Gives the terminal back showing the screen itself, as a DOS screen stays
  // for the command interpreter: the terminal cleared in the background of
  // the cell under the cursor, the rows above the cursor in their colours
  // from the top, and the cursor where the console has it.
  virtual void releaseShowingScreen() = 0;
  virtual bool claimed() const = 0;
  // Sends what changed since the last call. Keyboard waits call it first.
  virtual void present() = 0;
  // Stays in the present state for good: reads no key, changes nothing and
  // uses no CPU until the terminal goes away.
  virtual void haltForever() = 0;
};

// Starts the machine's command interpreter (COMSPEC) as a child that the
// user works in until EXIT, in the current directory.
class CommandShell {
 public:
  virtual ~CommandShell() = default;
  virtual void runInteractive() = 0;
};

}  // namespace platform
