// What the renderer sends to a pseudo-terminal for each set-up of the
// environment a user may start the machine in: the terminal type, the
// locale and NO_COLOR. Each case runs in a child process, as curses and the
// locale are the whole process's.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/host/mouse_pointer.h"
#include "platform/host/terminal_display.h"
#include "platform/video.h"

namespace platform::host {
namespace {

struct Setup {
  const char* term;     // null: not set
  const char* lang;     // null: not set
  const char* lcAll;    // null: not set
  const char* noColor;  // null: not set
};

struct Sent {
  int status = -1;  // the child's exit status: 0 drawn, 3 refused
  std::string bytes;
};

constexpr int REFUSED = 3;

// In the child: a small screen of a frame, a bright white on blue letter,
// the submenu mark and an accented letter, drawn once and given back, then
// drawn again and given back showing the screen.
[[noreturn]] void drawIn(int terminal, const Setup& setup) {
  for (const char* name : {"TERM", "LANG", "LC_ALL", "LC_CTYPE", "NO_COLOR"}) ::unsetenv(name);
  if (setup.term) ::setenv("TERM", setup.term, 1);
  if (setup.lang) ::setenv("LANG", setup.lang, 1);
  if (setup.lcAll) ::setenv("LC_ALL", setup.lcAll, 1);
  if (setup.noColor) ::setenv("NO_COLOR", setup.noColor, 1);
  int status = 0;
  try {
    VideoMemory video;
    Console console(video);
    const char frame[] = {'\xda', '\xc4', '\xc4', '\xbf', 0};
    video.write(0, 1, 1, frame, Colors::of(11, 1));
    video.write(0, 2, 1, "A", Colors::of(15, 1));
    video.write(0, 2, 2, "\xf0\x82", Colors::of(14, 1));
    console.locate(3, 1);
    MousePointer pointer;
    TerminalDisplay display(console, pointer, TerminalDisplay::Options{false, terminal, terminal});
    display.claim();
    display.present();
    display.release();
    // DOS access gives the terminal back showing the screen: the same rules.
    display.claim();
    display.present();
    display.releaseShowingScreen();
  } catch (const std::exception& e) {
    const std::string line = std::string(e.what()) + "\n";
    [[maybe_unused]] const auto n = ::write(terminal, line.data(), line.size());
    status = REFUSED;
  }
  ::_exit(status);
}

Sent sentFor(const Setup& setup) {
  Sent sent;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return sent;
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master, TIOCSWINSZ, &size);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    drawIn(slave, setup);
  }
  ::close(slave);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the child has closed its end
    sent.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(master);
  if (child > 0 && WIFEXITED(status)) sent.status = WEXITSTATUS(status);
  return sent;
}

bool hasEightBitBytes(const std::string& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// Whether a select-graphic-rendition sequence sets a colour: 30-49 or the
// bright 90-107.
bool setsColours(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
      ++end;
    if (end >= bytes.size() || bytes[end] != 'm') continue;
    const std::string parameters = bytes.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    while (from <= parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      const std::string number = parameters.substr(from, semicolon - from);
      if (!number.empty()) {
        const int value = std::stoi(number);
        if ((value >= 30 && value <= 49) || (value >= 90 && value <= 107)) return true;
      }
      from = semicolon + 1;
    }
  }
  return false;
}

struct Case {
  const char* name;
  Setup setup;
  const char* refusal;  // a part of the message, or null when it draws
  bool utf8;            // frames in UTF-8; else never a byte above 127
  bool colours;
  std::vector<std::string> alsoSent;  // bytes that must be among those sent
};

// Renders a byte string readably for a failing row.
std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(TerminalSetup, WhatTheRendererSendsForEachSetUp) {
  const Case cases[] = {
      {"colour terminal in a UTF-8 locale", {"xterm-256color", "C.UTF-8", nullptr, nullptr}, nullptr,
       true, true, {"\xe2\x94\x8c\xe2\x94\x80"}},
      {"C locale: the line-drawing set", {"xterm-256color", nullptr, "C", nullptr}, nullptr, false,
       true, {"\x1b(0", "lqqk"}},
      {"LANG=C", {"xterm-256color", "C", nullptr, nullptr}, nullptr, false, true, {"\x1b(0"}},
      {"LC_ALL before LANG", {"xterm-256color", "C.UTF-8", "C", nullptr}, nullptr, false, true,
       {"\x1b(0"}},
      {"no locale at all", {"xterm-256color", nullptr, nullptr, nullptr}, nullptr, false, true,
       {"\x1b(0"}},
      {"UTF-8 locale this system lacks", {"xterm-256color", "xx_YY.UTF-8", nullptr, nullptr},
       nullptr, true, true, {"\xe2\x94\x8c"}},
      {"NO_COLOR", {"xterm-256color", "C.UTF-8", nullptr, "1"}, nullptr, true, false, {"\xe2\x89\xa1"}},
      {"NO_COLOR in the C locale", {"xterm-256color", nullptr, "C", "1"}, nullptr, false, false, {"="}},
      {"NO_COLOR empty counts as not set", {"xterm-256color", "C.UTF-8", nullptr, ""}, nullptr, true,
       true, {}},
      {"vt100 shifts to its line-drawing set", {"vt100", nullptr, "C", nullptr}, nullptr, false, false,
       {"\x0e", "lqqk"}},
      {"no line-drawing set: ASCII", {"sun", nullptr, "C", nullptr}, nullptr, false, false, {"+--+"}},
      {"dumb terminal", {"dumb", "C.UTF-8", nullptr, nullptr}, "'dumb' cannot place the cursor",
       false, false, {}},
      {"unknown terminal type", {"no-such-terminal", "C.UTF-8", nullptr, nullptr},
       "'no-such-terminal' has no description", false, false, {}},
      {"TERM not set", {nullptr, "C.UTF-8", nullptr, nullptr}, "TERM is not set", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sent sent = sentFor(c.setup);
    if (c.refusal) {
      EXPECT_EQ(sent.status, REFUSED);
      EXPECT_NE(sent.bytes.find(c.refusal), std::string::npos) << shown(sent.bytes);
      EXPECT_EQ(sent.bytes.find('\x1b'), std::string::npos) << "sent escapes: " << shown(sent.bytes);
      continue;
    }
    ASSERT_EQ(sent.status, 0) << shown(sent.bytes);
    if (!c.utf8) {
      EXPECT_FALSE(hasEightBitBytes(sent.bytes)) << shown(sent.bytes);
    }
    EXPECT_EQ(setsColours(sent.bytes), c.colours) << shown(sent.bytes);
    for (const std::string& part : c.alsoSent)
      EXPECT_NE(sent.bytes.find(part), std::string::npos) << shown(part) << " in " << shown(sent.bytes);
  }
}

}  // namespace
}  // namespace platform::host
