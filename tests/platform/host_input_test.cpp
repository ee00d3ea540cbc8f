/*
 * Drives the keyboard and mouse of the host with the bytes a terminal would send. The fixture puts
 * a pipe where the terminal would be: a test writes into one end, the display holds the other, and
 * the keyboard works through the display, the mouse and the type-ahead file. Keys come back from
 * the keyboard, while mouse reports change the HostMouse. The HostMouse tests skip the pipe and
 * hand events straight to the mouse.
 */
#include "platform/host/host_input.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::host {
namespace {

namespace fs = std::filesystem;

// Owns both ends of a pipe: fds[0] is read from, fds[1] is written to.
struct Pipe {
  Pipe() {
    if (::pipe(fds) != 0) ADD_FAILURE() << "no pipe";
  }
  ~Pipe() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  // If no pipe could be made these stay -1, and the closes in the destructor merely fail.
  int fds[2] = {-1, -1};
};

fs::path makeFolder() {
  char pattern[] = "/tmp/orbisel-keys-XXXXXX";
  return ::mkdtemp(pattern);
}

// A keyboard whose terminal is a pipe the test writes into.
class HostKeyboardTest : public ::testing::Test {
 protected:
  ~HostKeyboardTest() override { fs::remove_all(folder); }

  // A failed assertion here leaves only this function, so the test that called it goes on.
  void send(const std::string& bytes) {
    ASSERT_EQ(::write(terminal.fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Takes two bytes for each key, the character and then its scan code, and stores them from slot
  // 0 without wrapping, so the pairs must fit the buffer. Four keys are 8 bytes and put the tail 8
  // past the head.
  void typeAhead(const std::string& pairs) {
    KeyboardBufferImage image;
    for (std::size_t i = 0; i < pairs.size(); ++i) image.slots[i] = static_cast<std::uint8_t>(pairs[i]);
    image.tail = static_cast<std::uint16_t>(image.head + pairs.size());
    buffer.write(image);
  }
  // Ends each key with a bar, so that "a|" is one key and an empty string is none. An extended key
  // shows as a zero byte and its scan code.
  std::string pollAll(HostKeyboard& keyboard) {
    std::string text;
    while (auto key = keyboard.poll()) text += key->text() + "|";
    return text;
  }

  // The order of these members matters: the display takes descriptors from the pipe and references
  // to the console and the pointer, and the buffer file needs the folder. They are destroyed in
  // reverse, so the display goes before its pipe is closed.
  fs::path folder = makeFolder();
  Pipe terminal;
  VideoMemory video;
  Console console{video};
  HostMouse mouse{2};
  TerminalDisplay display{console, mouse.pointer(),
                          TerminalDisplay::Options{false, terminal.fds[0], terminal.fds[1]}};
  KeyboardBufferFile buffer{folder / "KEYBUF.BIN"};
};

TEST_F(HostKeyboardTest, TypeAheadComesBeforeTheTerminal) {
  // The last pair begins with a zero byte, so its length is given; a plain literal would end
  // there.
  typeAhead(std::string("o\x18r\x13\r\x1c") + std::string("\0\x3b", 2));
  send("x\x1b[A");
  HostKeyboard keyboard(display, mouse, buffer);
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside the literal; without it the text would stop at the
  // first extended key.
  EXPECT_EQ(pollAll(keyboard), "o|r|\r|\0\x3b|x|\0\x48|"s);
  EXPECT_TRUE(buffer.read().empty());  // taken, not left for the next program
}

TEST_F(HostKeyboardTest, MouseReportsGoToTheDriverNotTheKeys) {
  HostKeyboard keyboard(display, mouse, buffer);
  // The report names the column first: column 10 and row 5 become x = (10 - 1) * 8 = 72 and y = (5
  // - 1) * 8 = 32.
  send("\x1b[<0;10;5Ma");
  EXPECT_EQ(pollAll(keyboard), "a|");
  EXPECT_EQ(mouse.pressCount(0), 1);
  EXPECT_EQ(mouse.position().x, 72);
  EXPECT_EQ(mouse.position().y, 32);
}

TEST_F(HostKeyboardTest, WaitEndsWhenTheMouseReports) {
  HostKeyboard keyboard(display, mouse, buffer);
  send("\x1b[<35;3;2M");
  keyboard.waitForInput(-1);  // would wait for good if the report were missed
  EXPECT_EQ(mouse.position().x, 16);
  EXPECT_EQ(mouse.position().y, 8);
}

TEST_F(HostKeyboardTest, ReportReadWhilePollingEndsTheNextWait) {
  HostKeyboard keyboard(display, mouse, buffer);
  send("\x1b[<2;4;4M");
  // This poll empties the pipe but has no key to give. The wait below must therefore end because
  // of news the mouse already has, as no more bytes will come.
  EXPECT_EQ(keyboard.poll(), std::nullopt);
  keyboard.waitForInput(-1);
  // The terminal's button 2 is the right one, which the mouse counts as button 1.
  EXPECT_EQ(mouse.pressCount(1), 1);
}

TEST_F(HostKeyboardTest, WaitWithKeyWaitingReturnsAtOnce) {
  HostKeyboard keyboard(display, mouse, buffer);
  send("k");
  keyboard.waitForInput(-1);
  // The wait left the key in place for this read.
  EXPECT_EQ(keyboard.read(), Key::character('k'));
}

MouseEvent at(MouseEvent::Action action, int button, int row, int column) {
  return MouseEvent{action, button, row, column};
}

TEST(HostMouse, PositionInVirtualPixels) {
  HostMouse mouse(2);
  mouse.report(at(MouseEvent::Action::MOTION, -1, 1, 1));
  EXPECT_EQ(mouse.position().x, 0);
  EXPECT_EQ(mouse.position().y, 0);
  // Cells count from 1 and are 8 virtual pixels each way, so the last cell gives 79 * 8 = 632 and
  // 24 * 8 = 192.
  mouse.report(at(MouseEvent::Action::MOTION, -1, 25, 80));
  EXPECT_EQ(mouse.position().x, 632);
  EXPECT_EQ(mouse.position().y, 192);
  EXPECT_EQ(mouse.pointer().row, 25);
  EXPECT_EQ(mouse.pointer().column, 80);
}

TEST(HostMouse, PressesCountUntilAskedPerButton) {
  HostMouse mouse(2);
  for (int i = 0; i < 2; ++i) {
    mouse.report(at(MouseEvent::Action::PRESS, 0, 3, 3));
    mouse.report(at(MouseEvent::Action::RELEASE, 0, 3, 3));
  }
  mouse.report(at(MouseEvent::Action::PRESS, 1, 3, 3));
  EXPECT_EQ(mouse.pressCount(0), 2);
  // Asking for the count also clears it, for that button alone.
  EXPECT_EQ(mouse.pressCount(0), 0);
  EXPECT_EQ(mouse.pressCount(1), 1);
  EXPECT_EQ(mouse.pressCount(7), 0);
}

TEST(HostMouse, MiddleButtonCountsOnlyOnAThreeButtonMouse) {
  HostMouse two(2), three(3);
  for (HostMouse* mouse : {&two, &three}) mouse->report(at(MouseEvent::Action::PRESS, 2, 1, 1));
  EXPECT_EQ(two.pressCount(2), 0);
  EXPECT_EQ(three.pressCount(2), 1);
}

TEST(HostMouse, ResetHidesAndForgets) {
  HostMouse mouse(3);
  mouse.show();
  mouse.setTextCursor(0, 0x0F1E);
  mouse.report(at(MouseEvent::Action::PRESS, 0, 2, 2));
  EXPECT_TRUE(mouse.pointer().shown);
  EXPECT_EQ(mouse.pointer().cursorMask, 0x0F1E);
  EXPECT_EQ(mouse.reset(), 3);
  EXPECT_FALSE(mouse.pointer().shown);
  // The pointer stays in the cell of the last report, while the text cursor masks go back to their
  // defaults.
  EXPECT_EQ(mouse.pointer(), (MousePointer{false, 2, 2, 0x77FF, 0x7700}));
  EXPECT_EQ(mouse.pressCount(0), 0);
}

TEST(HostMouse, NewsOnlyForMovesAndPresses) {
  HostMouse mouse(2);
  mouse.report(at(MouseEvent::Action::MOTION, -1, 1, 1));
  // The first report settles the cell, so the count taken here doesn't depend on where a new mouse
  // starts.
  const auto before = mouse.news();
  mouse.report(at(MouseEvent::Action::MOTION, -1, 1, 1));  // where it already was
  mouse.report(at(MouseEvent::Action::RELEASE, 0, 1, 1));
  EXPECT_EQ(mouse.news(), before);
  mouse.report(at(MouseEvent::Action::MOTION, -1, 1, 2));
  mouse.report(at(MouseEvent::Action::PRESS, 0, 1, 2));
  // One for the move to column 2 and one for the press, which came from the cell the pointer was
  // already in.
  EXPECT_EQ(mouse.news(), before + 2);
}

TEST(HostMouse, ButtonsFromTheDescriptionOrTheTerminal) {
  const char* saved = std::getenv("TERM");
  // Copied because setenv may invalidate what getenv returned; after that the pointer is only
  // tested for null.
  const std::string savedTerm = saved ? saved : "";
  struct Case {
    // A count of 0 or more wins over the terminal; -1 leaves the choice to TERM.
    int described;
    const char* term;
    int buttons;
  };
  const Case cases[] = {{0, "xterm-256color", 0}, {3, "dumb", 3},        {-1, "xterm-256color", 2},
                        {-1, "tmux-256color", 2}, {-1, "screen", 2},      {-1, "dumb", 0}};
  for (const auto& c : cases) {
    ::setenv("TERM", c.term, 1);
    HardwareDescription hardware;
    hardware.mouseButtons = c.described;
    EXPECT_EQ(HostMouse::buttonsOf(hardware), c.buttons) << c.described << " " << c.term;
  }
  if (saved) {
    ::setenv("TERM", savedTerm.c_str(), 1);
  } else {
    ::unsetenv("TERM");
  }
}

}  // namespace
}  // namespace platform::host
