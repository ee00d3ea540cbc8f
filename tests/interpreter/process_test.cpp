// Starting host programs: exit status, signals, descriptors, the terminal
// around a child, and the shell-side start of the interpreter.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/host/host_command_shell.h"
#include "platform/host/process.h"
#include "platform/interpreter/terminal_io.h"
#include "test_machine.h"

namespace interpreter_test {
namespace {

namespace fs = std::filesystem;
using platform::host::runShellLine;
using testing::HasSubstr;

// Starts real child processes and checks what they leave behind: an exit status, a file they wrote
// or bytes that reached a pseudo-terminal. Children mostly report on themselves by writing into
// the test machine's folder, and readText fetches the report byte for byte. Several tests change
// state of the whole process, such as environment variables, signal actions or the standard
// descriptors. They save it first and put it back, since later tests in the same process would
// otherwise inherit it.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets a host variable for one test and puts the old value back.
class ScopedVariable {
 public:
  // No value means the variable is removed for the test, which is different from setting it to an
  // empty string.
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer hold it after setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again, so the test leaves no empty one behind.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive this
  // object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Process, ReportsTheExitStatusAsAShellDoes) {
  // A normal end gives the exit code, an end by signal gives 128 plus the signal's number: SIGINT
  // is 2 and gives 130, SIGQUIT is 3 and gives 131, SIGTERM is 15 and gives 143. If the child
  // ignored the signal, the "exit 9" behind it would run and the status would be 9.
  struct Case {
    const char* line;
    int status;
  };
  // Ctrl-C must end the child even though we ignore it while it runs.
  const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -INT $$; exit 9", 130},
                        {"kill -QUIT $$; exit 9", 131}, {"kill -TERM $$", 143}};
  TestMachine machine;  // a folder of its own for any core file
  for (const auto& c : cases)
    EXPECT_EQ(runShellLine(c.line, machine.pc.folder, platform::host::hostEnvironment(), nullptr),
              c.status)
        << c.line;
}

TEST(Process, RunsInTheDirectoryWithTheGivenEnvironmentOnly) {
  TestMachine machine;
  // pwd -P prints the path with symbolic links resolved, so the expected folder has to be resolved
  // too; a temporary folder reached through a link would fail the comparison otherwise.
  const fs::path folder = fs::canonical(machine.pc.folder);
  // HOME is left out of the list on purpose: the empty brackets in the result show that nothing of
  // our own environment is added to the one given.
  runShellLine(R"sh(pwd -P > out.txt; echo "[$FOO][$HOME]" >> out.txt)sh", folder,
               {"FOO=bar", "PATH=/usr/bin:/bin"}, nullptr);
  EXPECT_EQ(readText(folder / "out.txt"), folder.string() + "\n[bar][]\n");
}

TEST(Process, LeaksNoDescriptorToTheChild) {
  TestMachine machine;
  const int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(leaked, 0);
  // /proc/self is ls itself here, so the list shows what a grandchild still holds. An inherited
  // descriptor would appear as one more number.
  runShellLine("ls /proc/self/fd > fds.txt", machine.pc.folder, platform::host::hostEnvironment(),
               nullptr);
  ::close(leaked);
  // ls itself holds the listing open as descriptor 3.
  EXPECT_EQ(readText(machine.pc.folder / "fds.txt"), "0\n1\n2\n3\n");
}

TEST(Process, AProgramThatCannotStartThrows) {
  TestMachine machine;
  const fs::path text = machine.pc.folder / "TEXT.EXE";
  std::ofstream(text) << "not a program\n";
  // With execute permission granted, the start fails because of the file's contents and not
  // because of its mode. The loop thus covers two different failures, no file at all and a file
  // that is no program.
  fs::permissions(text, fs::perms::owner_all);
  for (const fs::path& program : {machine.pc.folder / "MISSING.EXE", text}) {
    EXPECT_THROW(platform::host::runProcess({program, {}, machine.pc.folder, {}, nullptr, false}),
                 platform::DosError)
        << program;
  }
}

// A pseudo-terminal whose state the test sets and a child reads.
class PseudoTerminal {
 public:
  // The other side can be opened only after grantpt and unlockpt. Any failure leaves slave_ at -1,
  // and ready() then lets the test skip itself. O_NOCTTY keeps this terminal from becoming our
  // controlling one, and O_CLOEXEC keeps both descriptors out of the children.
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    // ptsname returns a buffer that a later call may overwrite, hence the copy.
    name_ = ::ptsname(master_);
    slave_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  // The two are checked apart, since the master may be open when the slave could not be opened.
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ready() const { return slave_ >= 0; }
  int fd() const { return slave_; }
  // What was written to the terminal so far.
  std::string written() const {
    std::string out;
    char buffer[4096];
    // Reading takes the bytes out of the terminal, so each call returns only what arrived since
    // the call before. The zero timeout means it does not wait: whatever is to be seen must have
    // been written already.
    pollfd ready{master_, POLLIN, 0};
    while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
  const std::string& name() const { return name_; }
  bool canonical() const {
    // Zeroed first, so a failing tcgetattr reads as not canonical instead of giving a random
    // answer.
    termios t{};
    ::tcgetattr(slave_, &t);
    return (t.c_lflag & ICANON) != 0;
  }
  void makeRaw() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }

 private:
  // -1 stands for not open; ready() and the destructor both depend on it.
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

TEST(Process, ChildGetsTheTerminalAsFoundAndOursComesBack) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal here";
  // The test tells the two states apart by line mode alone, so it means something only if the
  // terminal starts in it.
  ASSERT_TRUE(terminal.canonical());
  // Has to be taken before makeRaw: this is the state the child is meant to find.
  const platform::host::TerminalState atStart(terminal.fd());
  terminal.makeRaw();  // as a full-screen program keeps it

  TestMachine machine;
  // stty opens the terminal by name and prints its settings while the child is running, which is
  // the only time the restored state can be seen.
  runShellLine("stty -a -F " + terminal.name() + " > stty.txt", machine.pc.folder,
               platform::host::hostEnvironment(), &atStart);
  const std::string seen = readText(machine.pc.folder / "stty.txt");
  // The leading blank matters, as "-icanon" for the switched-off mode contains the same word.
  EXPECT_THAT(seen, HasSubstr(" icanon"));
  EXPECT_THAT(seen, testing::Not(HasSubstr("-icanon")));
  EXPECT_FALSE(terminal.canonical()) << "our raw state is put back after the child";
}

// Whatever we ignore or catch, a program starts with every action at its
// default: the shell reports no ignored signal.
TEST(Process, TheChildStartsWithEverySignalAtItsDefaultAction) {
  const int signals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM,
                         SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGURG};
  // The word struct is needed because a function has the same name as the type.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction saved[std::size(signals)] {};
  // Each old action goes into saved at the same index, from which the second loop restores it.
  for (std::size_t i = 0; i < std::size(signals); ++i) ::sigaction(signals[i], &ignore, &saved[i]);
  TestMachine machine;
  // The shell replaces $$ with its own process number, so the line describes the shell that was
  // started and not grep.
  const int status = runShellLine("grep SigIgn /proc/$$/status > ignored.txt", machine.pc.folder,
                                  platform::host::hostEnvironment(), nullptr);
  // Restored before any assertion, since a failing ASSERT leaves the function at once and would
  // keep the signals ignored.
  for (std::size_t i = 0; i < std::size(signals); ++i) ::sigaction(signals[i], &saved[i], nullptr);
  EXPECT_EQ(status, 0);
  const std::string line = readText(machine.pc.folder / "ignored.txt");
  ASSERT_TRUE(line.starts_with("SigIgn:\t")) << line;
  // The C library's own signals above 31 are its business, as they were
  // with whatever started us.
  constexpr unsigned long long STANDARD_SIGNALS = 0x7FFFFFFF;
  // Eight characters are skipped, "SigIgn:" and the tab. The rest is a hexadecimal mask in which
  // signal n is bit n-1: an ignored SIGPIPE, number 13, would show as 0x1000. The constant keeps
  // signals 1 to 31.
  EXPECT_EQ(std::stoull(line.substr(8), nullptr, 16) & STANDARD_SIGNALS, 0U) << line;
}

// The mouse-off and cursor reset goes out after every child, and before one
// only when the terminal's modes may have changed since; it counts as done
// only when it reached a terminal.
TEST(Process, ResetsTheTerminalsModesBeforeAChildOnlyWhenTheyMayHaveChanged) {
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal here";
  const platform::host::TerminalState state(terminal.fd());
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  struct Case {
    const char* what;
    bool toTerminal;  // else our standard output is no terminal
    // Without a value the request gets no modes object at all, so the two "after" fields of that
    // row are not compared.
    std::optional<bool> changedBefore;  // nothing: nothing known
    bool ownerSendsReset;
    bool resetPendingBefore;
    int resets;
    bool changedAfter;
    bool resetPendingAfter;
  };
  // Count one reset before the child if the modes may have changed or a reset is pending, and one
  // after it unless the owner sends that one. The first row gives 1 + 1 = 2. With the owner in
  // charge the later reset stays pending, so a pending one gives 1 + 0 = 1. Off a terminal nothing
  // is sent and the changed mark stays.
  const Case cases[] = {
      {"modes may have changed", true, true, false, false, 2, false, false},
      {"nothing changed them", true, false, false, false, 1, false, false},
      {"nothing known", true, std::nullopt, false, false, 2, false, false},
      {"output is no terminal", false, true, false, false, 0, true, false},
      {"the owner sends the reset after", true, false, true, false, 0, false, true},
      {"a reset still pending goes first", true, false, true, true, 1, false, true},
  };
  TestMachine machine;
  for (const auto& c : cases) {
    platform::host::TerminalModes modes;
    if (c.changedBefore) modes.changed = *c.changedBefore;
    modes.ownerSendsReset = c.ownerSendsReset;
    modes.resetPending = c.resetPendingBefore;
    platform::host::ProcessRequest request{"/bin/true", {}, machine.pc.folder, {}, &state, false};
    request.terminalModes = c.changedBefore ? &modes : nullptr;
    // The resets go to standard output, so descriptor 1 is exchanged around the call. It is put
    // back before the checks, so that their messages do not land in the pseudo-terminal.
    const int ours = ::dup(STDOUT_FILENO);
    ASSERT_GE(ours, 0);
    ::dup2(c.toTerminal ? terminal.fd() : null, STDOUT_FILENO);
    const int status = platform::host::runProcess(request);
    ::dup2(ours, STDOUT_FILENO);
    ::close(ours);
    // Emptying the terminal in every round keeps one row's resets out of the next row's count.
    const std::string written = terminal.written();
    EXPECT_EQ(status, 0) << c.what;
    int resets = 0;
    for (auto at = written.find("\x1b[?1000l"); at != std::string::npos;
         at = written.find("\x1b[?1000l", at + 1))
      ++resets;
    EXPECT_EQ(resets, c.resets) << c.what;
    if (c.changedBefore) {
      EXPECT_EQ(modes.changed, c.changedAfter) << c.what;
      EXPECT_EQ(modes.resetPending, c.resetPendingAfter) << c.what;
    }
  }
  ::close(null);
}

// The interpreter's own output: held while quick commands run, it goes out
// at a flush or a read, after the reset a child's end left pending.
TEST(TerminalIo, HeldOutputGoesOutWholeAfterThePendingReset) {
  using platform::interpreter::TerminalIo;
  PseudoTerminal terminal;
  if (!terminal.ready()) GTEST_SKIP() << "no pseudo-terminal here";
  const std::string reset = platform::host::TERMINAL_MODES_RESET;
  // A row's text counts as sent either before the flush or at it, never twice, because reading the
  // terminal removes what was read.
  struct Case {
    const char* what;
    bool resetPending;
    std::function<void(TerminalIo&)> act;
    std::string beforeFlush;  // what the terminal got before
    std::string afterFlush;   // and after
    bool changed;             // the modes afterwards
  };
  const Case cases[] = {
      {"held", false, [](TerminalIo& io) { io.holdOutput(); io.clearScreen(); io.write("Loading\n"); },
       "", "\x1b[H\x1b[2JLoading\n", false},
      {"not held", false, [](TerminalIo& io) { io.write("now\n"); }, "now\n", "", false},
      {"the reset first", true, [](TerminalIo& io) { io.holdOutput(); io.write("text"); }, "",
       reset + "text", false},
      {"the reset with the first write", true, [](TerminalIo& io) { io.write("text"); },
       reset + "text", "", false},
      {"a read sends what was held", false,
       [](TerminalIo& io) { io.holdOutput(); io.write("Press a key"); io.readKey(); },
       "Press a key", "", false},
      {"a control sequence changes the modes", false,
       [](TerminalIo& io) { io.write("\x1b[?25l"); }, "\x1b[?25l", "", true},
  };
  for (const auto& c : cases) {
    const int ourIn = ::dup(STDIN_FILENO);
    const int ourOut = ::dup(STDOUT_FILENO);
    ASSERT_GE(ourIn, 0);
    ASSERT_GE(ourOut, 0);
    // An input at its end lets the readKey row return without anyone typing.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(null, STDIN_FILENO);
    ::dup2(terminal.fd(), STDOUT_FILENO);
    std::string before;
    std::string after;
    bool changed = true;
    {
      // Built only after the descriptors are exchanged and destroyed before they are put back, so
      // that all its output, including any from its end, stays in the pseudo-terminal.
      TerminalIo io;
      // Given a known start, so that a true value afterwards can only come from the row's own
      // action.
      io.terminalModes().changed = false;
      io.terminalModes().resetPending = c.resetPending;
      c.act(io);
      before = terminal.written();
      io.flush();
      after = terminal.written();
      changed = io.terminalModes().changed;
    }
    ::dup2(ourIn, STDIN_FILENO);
    ::dup2(ourOut, STDOUT_FILENO);
    ::close(ourIn);
    ::close(ourOut);
    ::close(null);
    // The pseudo-terminal turns each line end into CR LF.
    auto lineEnds = [](std::string text) {
      // Going on two places further steps over the inserted CR and its LF: in "a\nb" the LF is
      // found at 1, moves to 2, and the search resumes at 3. A smaller step would find the same LF
      // for ever.
      for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, "\r");
      return text;
    };
    EXPECT_EQ(before, lineEnds(c.beforeFlush)) << c.what;
    EXPECT_EQ(after, lineEnds(c.afterFlush)) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
}

TEST(HostCommandShell, StartsTheInterpreterInTheCurrentDirectoryWithTheEnvironment) {
  TestMachine machine;
  // This script stands in for the interpreter and records its directory, arguments, machine folder
  // and environment block. tr turns the zero bytes of the block into line ends to make them
  // comparable.
  const fs::path fake = machine.pc.folder / "fake-dosrun";
  std::ofstream(fake) << "#!/bin/sh\n"
                         "{ pwd -P; echo \"$@\"; echo \"$DOSMACHINE\"; "
                         "tr '\\000' '\\n' < \"$DOSMACHINE/ENVIRON.BLK\"; } > \"$DOSMACHINE/shell.txt\"\n";
  fs::permissions(fake, fs::perms::owner_all);
  // Making the file also makes the SUB folder that the next line changes into.
  machine.file("C:\\SUB\\KEEP.TXT", "");
  machine.pc.files->changeDirectory("C:\\SUB");
  machine.pc.environment.set("COMSPEC", "C:\\COMMAND.COM");
  machine.pc.environment.set("FOO", "bar");
  const ScopedVariable dosrun("DOSRUN", fake.string());
  const ScopedVariable folder("DOSMACHINE", machine.pc.folder.string());

  platform::host::HostCommandShell shell;
  shell.attach(*machine.pc.files, machine.pc.environment);
  shell.runInteractive();

  // The empty line at the end comes from the block's closing: one zero byte ends FOO=bar and a
  // second ends the list.
  EXPECT_EQ(machine.readMachineFile("shell.txt"),
            machine.hostFolder("C:\\SUB").string() + "\n--child\n" + machine.pc.folder.string() +
                "\nCOMSPEC=C:\\COMMAND.COM\nFOO=bar\n\n");
}

TEST(HostCommandShell, WithoutAnInterpreterThrowsFileNotFound) {
  TestMachine machine;
  const ScopedVariable dosrun("DOSRUN", std::nullopt);
  // With DOSRUN unset, the search path is narrowed to a folder that holds no interpreter, so one
  // installed on the host cannot be found by accident.
  const ScopedVariable path("PATH", machine.pc.folder.string());
  const ScopedVariable folder("DOSMACHINE", machine.pc.folder.string());
  platform::host::HostCommandShell shell;
  // Written out instead of EXPECT_THROW because the error's code is checked as well as its type.
  try {
    shell.runInteractive();
    FAIL() << "no interpreter, yet it ran";
  } catch (const platform::DosError& error) {
    EXPECT_EQ(error.code(), platform::err::FILE_NOT_FOUND);
  }
}

}  // namespace
}  // namespace interpreter_test
