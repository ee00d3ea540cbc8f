// The run cycle timed as a user meets it, whole processes in 80 x 25
// pseudo-terminals on the disk of the machine folder:
//   launch  Enter written to the shell -> the program's first instruction,
//   return  the program's end -> the last byte of the redrawn main menu,
// each paired round by round with an empty launcher that runs the same
// program and writes the same frame; the start-up to a drawn menu and out
// against a program that reads ORB.DAT and clears the screen; the bytes of
// the idle menu and of a pointer move, and the resident memory, beside a
// `dialog --menu` run at the same time.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/password_file.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace {

// The same size is set on both kinds of terminal and passed to dialog, so the programs compared
// draw on equal screens.
constexpr int ROWS = 25;
constexpr int COLUMNS = 80;
constexpr const char* PASSWORD = "ABCDE";
// The probe looks this name up with getenv, so the two spellings must agree. Without the variable
// the probe exits before it writes any stamps.
constexpr const char* STAMPS_VARIABLE = "CYCLE_PROBE_STAMPS";
// Nanoseconds in a millisecond. The type matters: 10000 ms times MS is 10,000,000,000, which a
// 32-bit int cannot hold.
constexpr long long MS = 1000000;

// Reads the same clock as the probe. CLOCK_MONOTONIC is shared by all processes of the system, so
// a stamp from the probe can be subtracted from a time taken here.
long long nowNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Throws instead of exiting, so that run() unwinds, its terminals are closed and its machine
// folder is removed before main prints the message.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Takes a copy because it sorts. With an even count it averages the middle two: {3, 1, 10, 2}
// sorts to 1, 2, 3, 10 and gives 2.5. An empty list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The three paths start from macros that the build has to define. Warm-ups come on top of the
// rounds: the defaults run 35 and keep 30.
struct Options {
  fs::path orb = ORB_PROGRAM;
  fs::path dosrun = DOSRUN_PROGRAM;
  fs::path helpers = HELPER_DIRECTORY;
  int rounds = 30;
  int warmups = 5;
  int idleSeconds = 20;
};

// ---------------------------------------------------------------- terminals

void setSize(int fd) {
  winsize size{};
  size.ws_row = ROWS;
  size.ws_col = COLUMNS;
  ::ioctl(fd, TIOCSWINSZ, &size);
}

// The master side of a pseudo-terminal and what came out of it since the
// last clear.
class Terminal {
 public:
  Terminal() = default;
  // Takes over the descriptor. Non-blocking mode means a read after a poll cannot hang the
  // benchmark; it also means that a write to a full terminal comes back short or fails.
  explicit Terminal(int master) : master_(master) { ::fcntl(master_, F_SETFL, O_NONBLOCK); }
  // The destructor closes the descriptors, so a copy would close them twice.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  // A pair whose slave the benchmark hands to the programs it spawns.
  static Terminal* openPair() {
    // The result belongs to the caller. O_CLOEXEC keeps these descriptors out of the spawned
    // programs, which get the slave only as their files 0 to 2, and O_NOCTTY keeps the pair from
    // becoming the benchmark's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) fail("no pseudo-terminal");
    auto* terminal = new Terminal(master);
    // The slave stays open here for the whole life of the object. Programs come and go on this
    // terminal, and with no slave open in between the master would report a hang-up.
    terminal->slave_ = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal->slave_ < 0) fail("no pseudo-terminal slave");
    setSize(master);
    return terminal;
  }

  int master() const { return master_; }
  int slave() const { return slave_; }
  std::string& bytes() { return bytes_; }
  long long total() const { return total_; }

  // Reads what arrives for up to waitMs; false when nothing came. The time
  // of the last read that brought bytes is kept.
  bool readSome(int waitMs) {
    // A waitMs of 0 only collects what is already there.
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      // After a hang-up poll returns at once instead of waiting, so the short sleep keeps a
      // caller's loop from spinning at full speed until its deadline.
      if ((p.revents & (POLLHUP | POLLERR)) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    }
    lastReadNs_ = nowNs();
    bytes_.append(buffer, static_cast<std::size_t>(n));
    total_ += n;
    return true;
  }
  // Reads until found(bytes) holds; the time of the read that made it hold.
  long long readUntil(const std::function<bool(const std::string&)>& found, int timeoutMs,
                      const char* what) {
    // The deadline is looked at only between reads, so the wait can run over by about one 20 ms
    // poll.
    const long long deadline = nowNs() + timeoutMs * MS;
    // The test sees everything since the last clear, so a mark split over two reads is still
    // found. A caller that waits for something new has to clear first; otherwise old bytes satisfy
    // the test at once and the time returned is that of an earlier read.
    while (!found(bytes_)) {
      if (nowNs() > deadline) fail(std::string("timed out waiting for ") + what);
      readSome(20);
    }
    return lastReadNs_;
  }
  // Reads until nothing has come for quietMs.
  void settle(int quietMs) {
    // Every read that brings bytes starts the wait anew, so this returns only after a gap of
    // quietMs. It has no deadline: a program that writes more often than that keeps it here. With
    // 0 it just drains what has arrived.
    while (readSome(quietMs)) {
    }
  }
  // Empties the text only; total() goes on counting, which lets the idle measure clear as it goes.
  void clear() { bytes_.clear(); }
  void send(std::string_view keys) const {
    if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      fail("cannot write to the terminal");
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string bytes_;
  long long total_ = 0;
  long long lastReadNs_ = 0;
};

// The main menu is drawn when the bottom of its frame has come: the lower
// left corner, 76 lines and the lower right corner.
bool menuDrawn(const std::string& bytes) {
  // Built once, on the first call. Each of the 77 characters takes three bytes in UTF-8, so the
  // text looked for is 231 bytes long.
  static const std::string bottom = [] {
    std::string line = "\u2514";
    for (int i = 0; i < 76; ++i) line += "\u2500";
    return line;
  }();
  // The right corner may come at any distance after the line, so escape sequences between the two
  // do no harm. Until it has come the answer is false and the caller reads on.
  const auto at = bytes.find(bottom);
  return at != std::string::npos && bytes.find("\u2518", at + bottom.size()) != std::string::npos;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged while it is used. The closing null is what exec and spawn take as the end of
// the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// A program with the slave of the terminal as its standard files.
pid_t spawnOn(const Terminal& terminal, std::vector<std::string> argv, const fs::path& directory,
              std::vector<std::string> environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copies, so files 0 to 2 survive the exec while the slave's
  // own descriptor is closed by it.
  for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_adddup2(&actions, terminal.slave(), fd);
  // The directory changes before the program is looked up, so a relative argv[0] would be sought
  // from the new directory.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  auto args = pointers(argv);
  auto env = pointers(environment);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence strerror(error) below.
  const int error = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) fail("cannot start " + argv[0] + ": " + std::strerror(error));
  return pid;
}

// A program in a terminal of its own, as its controlling terminal.
pid_t startSession(Terminal*& terminal, const std::vector<std::string>& argv,
                   const fs::path& directory, const std::vector<std::string>& environment) {
  int master = -1;
  winsize size{};
  size.ws_row = ROWS;
  size.ws_col = COLUMNS;
  // The child gets a new session with the slave as its controlling terminal, already at the right
  // size when the program starts. The parent is left with the master alone.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) fail("forkpty failed");
  if (pid == 0) {
    // The child is a copy of the benchmark, so it leaves with _exit: an exception or a plain exit
    // could run the parent's clean-up or write its buffered output a second time.
    if (::chdir(directory.c_str()) != 0) _exit(126);
    // pointers() needs strings it may point into for writing, so the constant lists are copied.
    // execve returns only when it fails, which leads to the 127 below.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    ::execve(args[0].c_str(), pointers(args).data(), pointers(env).data());
    _exit(127);
  }
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  // The new object owns the master. The caller receives a bare pointer and has to take charge of
  // it.
  terminal = new Terminal(master);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  // A signal may interrupt the wait before the child has ended; only then is it tried again. Other
  // errors, such as no such child, end the loop.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void stop(pid_t pid) {
  // childOf can give -1, and kill(-1) would signal every process the user may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Fifty waits of 10 ms give the process about half a second to end by itself before it is
  // killed.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  waitFor(pid);
}

// ---------------------------------------------------------------- processes

// The machine's CPU time so far and the part of it the host took for others
// (steal, on a virtual machine), in clock ticks.
struct CpuTimes {
  long long total = 0, stolen = 0;
};

// Reads only the first line, the sum over all processors. Its eighth number, index 7, is the steal
// time. The fields after it are left out because guest time is already contained in the earlier
// ones.
CpuTimes machineCpuTimes() {
  std::ifstream in("/proc/stat");
  std::string label;
  in >> label;
  CpuTimes times;
  long long value = 0;
  for (int field = 0; field < 8 && in >> value; ++field) {
    times.total += value;
    if (field == 7) times.stolen = value;
  }
  return times;
}

std::vector<long long> procStatFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or parentheses, so the
  // split starts after the last one. "12 (a b) S 1" gives the fields S and 1, with the state at
  // index 0.
  const auto close = text.rfind(')');
  std::istringstream rest(close == std::string::npos ? "" : text.substr(close + 2));
  std::vector<long long> fields;
  std::string field;
  while (rest >> field) {
    // The state is a letter, and some fields can be too large for long long. Both become 0 so that
    // the later fields keep their index.
    try {
      fields.push_back(std::stoll(field));
    } catch (const std::exception&) {
      fields.push_back(0);
    }
  }
  return fields;
}

// User and system clock ticks the process has used.
long long cpuTicks(pid_t pid) {
  const auto f = procStatFields(pid);  // from field 3 (state) on
  // Field n of the file is at index n - 3, so user time, field 14, is f[11] and system time, field
  // 15, is f[12]. A process that is gone gives -1.
  return f.size() > 12 ? f[11] + f[12] : -1;
}

double residentMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // The figure is in kB: "VmRSS: 5120 kB" gives 5.0, as stod stops at the unit. A process that is
  // gone gives 0.
  while (std::getline(in, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The child the interpreter runs now (the shell, between launches).
pid_t childOf(pid_t pid) {
  // Takes the first pid in the list. With no child the result is not positive, which stop()
  // ignores.
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = -1;
  in >> child;
  return child;
}

// ---------------------------------------------------------------- the machine

struct Bench {
  Options options;
  fs::path machine;
  // Written by the probe and read back by readStamps; cycle() deletes it before each launch.
  fs::path stamps;
  std::vector<std::string> environment;

  fs::path orbDirectory() const { return machine / "C" / "ORB"; }
  fs::path workDirectory() const { return machine / "C" / "WORK"; }
  fs::path helper(const char* name) const { return options.helpers / name; }
};

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) fail("cannot write " + file.string());
}

// Month, day and two-digit year in local time, so 3 July 1999 gives 07-03-99.LOG.
std::string todaysLogName() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  char name[32];
  std::snprintf(name, sizeof name, "%02d-%02d-%02d.LOG", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100);
  return name;
}

void writePasswordFile(const Bench& bench, char flag) {
  fs::path file = bench.orbDirectory() / "PW.ORB";
  std::error_code ec;
  // A read-only file could not be opened for rewriting. On the first call there is no file yet, so
  // the error is ignored on purpose; writeText reports a real failure.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
  writeText(file, orb::makePasswordRecord(PASSWORD, "BENCH123", flag) + "\r\n");
}

// An installed shell: ORB.EXE with its directory at the end, a full menu
// whose first position runs the probe, a long day's usage log.
void installMachine(Bench& bench) {
  const fs::path c = bench.machine / "C";
  fs::create_directories(bench.orbDirectory());
  fs::create_directories(bench.workDirectory());
  // copy_file throws when the target exists, so this works only on a fresh machine folder.
  fs::copy_file(bench.options.orb, bench.orbDirectory() / "ORB.EXE");
  {
    std::ofstream out(bench.orbDirectory() / "ORB.EXE", std::ios::binary | std::ios::app);
    std::string trailer = "C:\\ORB";
    // The trailer is always 67 bytes: the six characters of C:\ORB and 61 spaces.
    trailer.resize(67, ' ');
    out << trailer;
  }
  fs::copy_file(bench.helper("cycle_probe"), bench.workDirectory() / "PROBE.EXE");

  // Must hold as many titles as the loop below writes positions, 34, since the loop indexes it
  // without a check.
  static const char* const TITLES[] = {
      "Probe", "Word Processor", "Spreadsheet", "Database", "Mail", "Calendar", "Terminal",
      "Editor", "Compiler", "Debugger", "File Manager", "Backup", "Games", "Accounts",
      "Address Book", "Drawing", "Music", "Calculator", "Notes", "Archive", "Printer Setup",
      "Modem", "Fax", "Scanner", "News", "Disk Tools", "Virus Scan", "Tutorial", "Dictionary",
      "Projects", "Invoices", "Stock", "Payroll", "Reports"};
  std::string data =
      "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
      "\"DFT\"\r\n\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n";
  for (int n = 1; n <= 34; ++n) {
    const bool probe = n == 1;
    // Position 2 becomes 2,"Word Processor","C:\APPS","APP","","" and a line end. Only position 1
    // names a program that is installed here, so the selection has to be on it whenever Enter is
    // sent.
    data += std::to_string(n) + ",\"" + TITLES[n - 1] + "\",\"" +
            (probe ? "C:\\WORK" : "C:\\APPS") + "\",\"" + (probe ? "PROBE" : "APP") + "\",\"\",\"\"\r\n";
  }
  writeText(bench.orbDirectory() / "ORB.DAT", data);
  writeText(bench.orbDirectory() / "OM.BAT",
            "echo off\r\ncls\r\necho Loading Orbisel ...\r\nC:\r\ncd C:\\ORB\r\norb\r\n");
  writeText(c / "AUTOEXEC.BAT", "PATH C:\\ORB\r\nOM");
  writePasswordFile(bench, 'Y');
  std::string log;
  for (int i = 0; i < 500; ++i)
    log += "\r\nProgram: Editor\r\nRemark: Nothing Specified\r\nBegun on 01-01-1990 at 09:00:00\r\n"
           "Ended on 01-01-1990 at 09:30:00\r\n";
  writeText(bench.orbDirectory() / todaysLogName(), log);
}

// The name is printed above the results, because a folder held in memory would make the busy-disk
// figures mean little. Types without a name here are shown in hex.
std::string fileSystemOf(const fs::path& folder) {
  struct statfs st {};
  if (::statfs(folder.c_str(), &st) != 0) return "unknown";
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0x01021994: return "tmpfs (in memory, not a disk)";
    case 0x858458f6: return "ramfs (in memory, not a disk)";
    case 0xEF53: return "ext4";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    case 0x794c7630: return "overlayfs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "type 0x%lx", static_cast<unsigned long>(st.f_type));
      return hex;
    }
  }
}

struct Stamps {
  long long started = 0, ended = 0;
};

Stamps readStamps(const Bench& bench) {
  std::ifstream in(bench.stamps);
  Stamps s;
  // cycle() has removed the stamps of the round before, so a launch that did not run the probe
  // ends up here instead of being timed with old numbers.
  if (!(in >> s.started >> s.ended)) fail("the program left no stamps");
  return s;
}

// ---------------------------------------------------------------- measures

struct Cycle {
  double launchMs = 0, returnMs = 0;
};

// Enter on the selected position, the program, the menu again.
Cycle cycle(const Bench& bench, Terminal& terminal) {
  // The menu of the round before must be gone from the buffer, or menuDrawn would hold before the
  // program had even started.
  terminal.settle(0);
  terminal.clear();
  fs::remove(bench.stamps);
  // The clock is read before the write, so the cost of sending the key counts towards the launch.
  const long long enter = nowNs();
  terminal.send("\r");
  const long long drawn = terminal.readUntil(menuDrawn, 10000, "the menu after a launch");
  // Read only after the menu is back, when the program has ended and both stamps are in the file.
  const Stamps s = readStamps(bench);
  // With Enter at 0, the program from 4,000,000 to 4,100,000 and the menu drawn at 9,100,000 ns,
  // this gives a launch of 4 ms and a return of 5 ms. The program's own 0.1 ms is in neither.
  return {static_cast<double>(s.started - enter) / MS, static_cast<double>(drawn - s.ended) / MS};
}

// Times a whole process from before the spawn until it has been reaped. The terminal is drained
// after the clock has stopped, so that reading does not count.
double trivialRun(const Bench& bench, Terminal& terminal) {
  const long long start = nowNs();
  waitFor(spawnOn(terminal, {bench.helper("cycle_trivial").string()}, bench.workDirectory(),
                  bench.environment));
  const long long end = nowNs();
  terminal.settle(0);
  terminal.clear();
  return static_cast<double>(end - start) / MS;
}

double readAndClearRun(const Bench& bench, Terminal& terminal) {
  const long long start = nowNs();
  // Nothing reads the master during this wait, so the program's output has to fit in the
  // terminal's buffer. Here it is the seven bytes that clear the screen.
  waitFor(spawnOn(terminal,
                  {bench.helper("cycle_read_and_clear").string(),
                   (bench.orbDirectory() / "ORB.DAT").string()},
                  bench.orbDirectory(), bench.environment));
  const long long end = nowNs();
  terminal.settle(0);
  terminal.clear();
  return static_cast<double>(end - start) / MS;
}

// The shell started, its menu drawn, Esc, its end. The Esc is followed by a
// second one so that the key decoder need not wait for a longer sequence.
double shellRun(const Bench& bench, Terminal& terminal, std::string* frame = nullptr) {
  terminal.clear();
  const long long start = nowNs();
  const pid_t pid = spawnOn(terminal, {(bench.orbDirectory() / "ORB.EXE").string()},
                            bench.orbDirectory(), bench.environment);
  terminal.readUntil(menuDrawn, 10000, "the shell's menu");
  // Copied before the Esc is sent, so the frame holds what came up to the drawn menu and nothing
  // of the way out.
  if (frame) *frame = terminal.bytes();
  terminal.send("\x1b\x1b");
  waitFor(pid);
  const long long end = nowNs();
  ::tcflush(terminal.slave(), TCIFLUSH);  // a key the shell did not read is no key for the next
  terminal.settle(0);
  terminal.clear();
  return static_cast<double>(end - start) / MS;
}

// Fills the disk with writes that wait for the platter, as a build does.
class BusyDisk {
 public:
  explicit BusyDisk(fs::path file) : file_(std::move(file)), thread_([this] { run(); }) {}
  ~BusyDisk() {
    // The order matters: the thread has to see the flag and be joined before its file is removed
    // and the members it uses are destroyed.
    stop_ = true;
    thread_.join();
    std::error_code ec;
    fs::remove(file_, ec);
  }
  BusyDisk(const BusyDisk&) = delete;
  BusyDisk& operator=(const BusyDisk&) = delete;

 private:
  void run() {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string block(1 << 20, 'x');
    off_t written = 0;
    // The flag is looked at once per block, so stopping waits at most for the write and sync under
    // way.
    while (!stop_) {
      if (::write(fd, block.data(), block.size()) < 0) break;
      written += static_cast<off_t>(block.size());
      ::fdatasync(fd);
      // Keeps the file at about 64 MiB, 64 blocks of 1 MiB. The offset has to go back along with
      // the truncation, or the next write would land behind a hole.
      if (written >= (64 << 20)) {
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) break;
        written = 0;
      }
    }
    ::close(fd);
  }

  fs::path file_;
  std::atomic<bool> stop_{false};
  // Declared last so that it is initialised last: run() starts at once and uses file_ and stop_,
  // which must exist by then.
  std::thread thread_;
};

// Entry i of both lists comes from the same round, so values are added only in pairs.
struct Paired {
  std::vector<double> real, empty;
  void add(double r, double e) {
    real.push_back(r);
    empty.push_back(e);
  }
  // The median of the differences, not the difference of the medians. Real {10, 20, 12} and empty
  // {6, 9, 10} differ by 4, 11 and 2, which gives 4; the medians, 12 and 9, would give 3.
  double own() const {
    std::vector<double> d;
    for (std::size_t i = 0; i < real.size(); ++i) d.push_back(real[i] - empty[i]);
    return median(d);
  }
};

struct Launches {
  Paired launch, back;
};

Launches pairedCycles(const Bench& bench, Terminal& shell, Terminal& empty, int warmups,
                      int rounds, std::vector<double>* trivial, Terminal* spare) {
  Launches out;
  for (int r = 0; r < warmups + rounds; ++r) {
    Cycle real, bare;
    // Each round the other one goes first, so neither always finds the
    // caches as the other left them.
    if (r % 2 == 0) {
      real = cycle(bench, shell);
      bare = cycle(bench, empty);
    } else {
      bare = cycle(bench, empty);
      real = cycle(bench, shell);
    }
    // The trivial run needs a terminal of its own, so spare may be null only when trivial is null
    // too.
    const double trivialMs = trivial ? trivialRun(bench, *spare) : 0;
    // A warm-up round does all the work of a counted one and only its figures are dropped.
    if (r < warmups) continue;
    out.launch.add(real.launchMs, bare.launchMs);
    out.back.add(real.returnMs, bare.returnMs);
    if (trivial) trivial->push_back(trivialMs);
  }
  return out;
}

// Waits for the clock's next tick, so that what follows has most of a second
// to itself.
void afterTick(Terminal& terminal) {
  terminal.settle(0);
  terminal.clear();
  // Any byte counts as the tick, which is why the buffer is emptied just before. A screen that
  // stays silent for 3 seconds ends the run.
  terminal.readUntil([](const std::string& b) { return !b.empty(); }, 3000, "the clock's tick");
  terminal.settle(30);
  terminal.clear();
}

double bytesOfKey(Terminal& terminal, std::string_view key) {
  terminal.clear();
  terminal.send(key);
  // The count ends after 150 ms without output. A clock tick in that time would be counted as part
  // of the key, so the shell's terminal is brought through afterTick first.
  terminal.settle(150);
  const double n = static_cast<double>(terminal.bytes().size());
  terminal.clear();
  return n;
}

std::vector<std::string> dialogArguments() {
  // Height, width and list height, then a tag and a text for each entry. It has 34 entries, as
  // many as the shell's menu.
  std::vector<std::string> args{"/usr/bin/dialog", "--menu", "Main menu", std::to_string(ROWS),
                                std::to_string(COLUMNS), "17"};
  for (int n = 1; n <= 34; ++n) {
    args.push_back(std::to_string(n));
    args.push_back("Program " + std::to_string(n));
  }
  return args;
}

// The goal is only text and the verdict comes in separately, so a changed limit has to be changed
// in both arguments of the call.
void row(const char* figure, const std::string& measured, const std::string& baseline,
         const char* goal, bool met) {
  std::printf("%-44s %-22s %-34s %-18s %s\n", figure, measured.c_str(), baseline.c_str(), goal,
              met ? "met" : "NOT MET");
}

std::string fixed(double value, const char* unit, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
  return text;
}

std::string ratio(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", value);
  return text;
}

int run(const Options& options) {
  Bench bench;
  bench.options = options;
  // The folder is made beside the default machine folder, so the figures come from the disk a real
  // machine would use.
  const fs::path home = platform::Machine::defaultFolder().parent_path();
  fs::create_directories(home);
  std::string pattern = (home / "bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) fail("cannot make a machine folder in " + home.string());
  bench.machine = pattern;
  // Declared before the terminals and therefore destroyed after them, also when fail() throws.
  // Owner rights are added first because a directory without them could not be emptied.
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ec;
      for (auto& entry : fs::recursive_directory_iterator(folder, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      fs::remove_all(folder, ec);
    }
  } cleanup{bench.machine};
  // Memory is preferred so that the probe's stamps do not wait for the disk being measured. The
  // process number keeps two runs apart.
  bench.stamps = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : bench.machine) /
                 ("orb-cycle-stamps-" + std::to_string(::getpid()));
  installMachine(bench);

  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // TERM is set anew below, and a second entry of the same name would leave it open which one
    // counts. NO_COLOR, LINES and COLUMNS could change what the programs draw.
    if (entry.starts_with("TERM=") || entry.starts_with("DOSMACHINE=") ||
        entry.starts_with("NO_COLOR=") || entry.starts_with("LINES=") || entry.starts_with("COLUMNS="))
      continue;
    bench.environment.push_back(entry);
  }
  bench.environment.push_back("TERM=xterm-256color");
  bench.environment.push_back(std::string(platform::Machine::FOLDER_VARIABLE) + "=" + bench.machine.string());
  bench.environment.push_back(std::string(STAMPS_VARIABLE) + "=" + bench.stamps.string());

  std::printf("Run cycle: machine folder %s on %s\n", bench.machine.c_str(),
              fileSystemOf(bench.machine).c_str());
  std::printf("  shell %s, interpreter %s\n", options.orb.c_str(), options.dosrun.c_str());
  std::printf("  %d rounds after %d warm-ups, medians; own cost = shell minus empty launcher, "
              "round by round\n\n", options.rounds, options.warmups);
  std::fflush(stdout);
  const CpuTimes cpuBefore = machineCpuTimes();

  // The frame the empty launcher writes: the shell's own first frame.
  std::unique_ptr<Terminal> spare(Terminal::openPair());
  std::string frame;
  // Has to come after the installation and before the empty launcher starts, since the launcher
  // reads frame.bin once, at its start.
  shellRun(bench, *spare, &frame);
  writeText(bench.machine / "frame.bin", frame);

  Terminal* shellTerminal = nullptr;
  Terminal* emptyTerminal = nullptr;
  const pid_t interpreter = startSession(
      shellTerminal, {options.dosrun.string(), "--machine", bench.machine.string()},
      bench.machine, bench.environment);
  std::unique_ptr<Terminal> shellOwner(shellTerminal);
  const pid_t launcher = startSession(
      emptyTerminal,
      {bench.helper("cycle_empty_launcher").string(), (bench.machine / "frame.bin").string(),
       (bench.workDirectory() / "PROBE.EXE").string(), bench.workDirectory().string()},
      bench.workDirectory(), bench.environment);
  std::unique_ptr<Terminal> emptyOwner(emptyTerminal);
  // Both have to stand at their menu before the first round, or the boot would be counted as part
  // of a launch.
  shellTerminal->readUntil(menuDrawn, 10000, "the menu after boot");
  emptyTerminal->readUntil(menuDrawn, 10000, "the empty launcher's frame");

  std::vector<double> trivial;
  const Launches quiet = pairedCycles(bench, *shellTerminal, *emptyTerminal, options.warmups,
                                      options.rounds, &trivial, spare.get());
  Launches busy;
  {
    // The inner block bounds the disk load: its end stops the writer before the start-up runs
    // below. The pause gives the writes time to get going.
    const BusyDisk disk(bench.machine / "busy.bin");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    busy = pairedCycles(bench, *shellTerminal, *emptyTerminal, options.warmups, options.rounds,
                        nullptr, nullptr);
  }

  std::vector<double> shellStarts, floorStarts, startRatios;
  for (int r = 0; r < options.warmups + options.rounds; ++r) {
    double s = 0, f = 0;
    if (r % 2 == 0) {
      s = shellRun(bench, *spare);
      f = readAndClearRun(bench, *spare);
    } else {
      f = readAndClearRun(bench, *spare);
      s = shellRun(bench, *spare);
    }
    if (r < options.warmups) continue;
    shellStarts.push_back(s);
    floorStarts.push_back(f);
    // The ratio is taken within each round, so a slow spell of the machine weighs on both halves
    // of it.
    startRatios.push_back(s / f);
  }

  // The idle menu, with dialog idle beside it.
  std::unique_ptr<Terminal> dialogTerminal(Terminal::openPair());
  const pid_t dialog = spawnOn(*dialogTerminal, dialogArguments(), bench.machine, bench.environment);
  dialogTerminal->settle(300);
  // Valid only until the next launch, after which the shell is a new process; it is fetched again
  // further down.
  const pid_t shell = childOf(interpreter);
  // Starting just after a tick gives a window of whole seconds a steady number of ticks.
  afterTick(*shellTerminal);
  dialogTerminal->clear();
  const long long shellBytesBefore = shellTerminal->total();
  const long long dialogBytesBefore = dialogTerminal->total();
  const long long shellTicksBefore = cpuTicks(shell);
  const long long dialogTicksBefore = cpuTicks(dialog);
  const long long idleEnd = nowNs() + options.idleSeconds * 1000 * MS;
  while (nowNs() < idleEnd) {
    // The 10 ms wait paces the loop, and dialog's terminal is only looked into. The byte counts
    // come from total(), so both buffers can be emptied on each pass.
    shellTerminal->readSome(10);
    dialogTerminal->readSome(0);
    shellTerminal->clear();
    dialogTerminal->clear();
  }
  const double idleBytes =
      static_cast<double>(shellTerminal->total() - shellBytesBefore) / options.idleSeconds;
  const double dialogIdleBytes =
      static_cast<double>(dialogTerminal->total() - dialogBytesBefore) / options.idleSeconds;
  const long long idleTicks = cpuTicks(shell) - shellTicksBefore;
  const long long dialogIdleTicks = cpuTicks(dialog) - dialogTicksBefore;

  // Pointer moves down the left column, each in a second of its own.
  std::vector<double> moveBytes, dialogMoveBytes;
  for (int i = 0; i < 8; ++i) {
    afterTick(*shellTerminal);
    // Both are the Down key: the shell gets the normal form, dialog the application form that the
    // xterm terminal description names.
    moveBytes.push_back(bytesOfKey(*shellTerminal, "\x1b[B"));
    dialogMoveBytes.push_back(bytesOfKey(*dialogTerminal, "\x1bOB"));
  }
  // cycle() below presses Enter on whatever is selected, and only position 1 runs the probe.
  shellTerminal->send("\x1b[H");  // Home: back to position 1
  shellTerminal->settle(200);

  // Memory: at the idle menu; then with protection on, after a password check.
  const double shellMiB = residentMiB(shell);
  const double dialogMiB = residentMiB(dialog);
  writePasswordFile(bench, 'X');
  cycle(bench, *shellTerminal);  // the shell starts again and finds protection on
  shellTerminal->settle(300);
  shellTerminal->send("c");
  shellTerminal->settle(300);
  shellTerminal->send(PASSWORD);
  shellTerminal->settle(1000);
  shellTerminal->send("\x1b\x1b");
  shellTerminal->readUntil(menuDrawn, 5000, "the menu after the configuration screen");
  shellTerminal->settle(300);
  // The launch above replaced the shell, so the earlier process number no longer fits.
  const pid_t checked = childOf(interpreter);
  const double checkedMiB = residentMiB(checked);

  // All are stopped before run() returns, so none of them is still using the folder when it is
  // removed.
  stop(dialog);
  stop(launcher);
  stop(checked);
  stop(interpreter);

  const double launchOwn = quiet.launch.own();
  const double busyOwn = busy.launch.own();
  const double returnOwn = quiet.back.own();
  const double trivialMs = median(trivial);
  const double startRatio = median(startRatios);
  const double moves = median(moveBytes);

  std::printf("%-44s %-22s %-34s %-18s\n", "figure", "measured", "baseline (same run)", "goal");
  row("Enter -> program starts, own cost", fixed(launchOwn, "ms"),
      "empty launcher " + fixed(median(quiet.launch.empty), "ms") + ", shell " +
          fixed(median(quiet.launch.real), "ms"),
      "<= 5 ms", launchOwn <= 5);
  row("  the same while the disk is busy", fixed(busyOwn, "ms"),
      "empty launcher " + fixed(median(busy.launch.empty), "ms") + ", shell " +
          fixed(median(busy.launch.real), "ms"),
      "<= 5 ms", busyOwn <= 5);
  // The shell's own cost on the return is measured against one run of a trivial program: 0.6 ms
  // against 0.8 ms is 0.75x and met.
  row("program ends -> menu drawn, own cost", fixed(returnOwn, "ms") + " = " + ratio(returnOwn / trivialMs),
      "trivial C program's run " + fixed(trivialMs, "ms") + "; shell " + fixed(median(quiet.back.real), "ms") +
          ", empty " + fixed(median(quiet.back.empty), "ms"),
      "<= 1.0x", returnOwn <= trivialMs);
  row("start-up to a drawn menu and out", ratio(startRatio) + " (" + fixed(median(shellStarts), "ms") + ")",
      "read ORB.DAT and clear " + fixed(median(floorStarts), "ms"), "<= 1.5x", startRatio <= 1.5);
  row("idle main menu, bytes to the terminal", fixed(idleBytes, "B/s", 1) + ", " +
          std::to_string(idleTicks) + " ticks/" + std::to_string(options.idleSeconds) + " s",
      "dialog " + fixed(dialogIdleBytes, "B/s", 1) + ", " + std::to_string(dialogIdleTicks) + " ticks",
      "<= 15 B/s, 0 ticks", idleBytes <= 15 && idleTicks == 0);
  row("bytes per pointer move (Down)", fixed(moves, "B", 0),
      "dialog " + fixed(median(dialogMoveBytes), "B", 0), "<= 80 B", moves <= 80);
  row("resident memory at the idle menu", fixed(shellMiB, "MiB") + " = " + ratio(shellMiB / dialogMiB),
      "dialog --menu " + fixed(dialogMiB, "MiB"), "<= 1.3x", shellMiB <= 1.3 * dialogMiB);
  row("  after a password check", fixed(checkedMiB, "MiB") + " = " + ratio(checkedMiB / dialogMiB),
      "dialog --menu " + fixed(dialogMiB, "MiB"), "<= 1.3x", checkedMiB <= 1.3 * dialogMiB);
  std::printf("\nPointer moves, bytes each:");
  for (double b : moveBytes) std::printf(" %.0f", b);
  std::printf("\n");
  // Time the host gave to others moves every figure in milliseconds.
  const CpuTimes cpuAfter = machineCpuTimes();
  const long long total = cpuAfter.total - cpuBefore.total;
  // Without a readable /proc/stat both totals are 0, and the share is left out instead of dividing
  // by zero.
  if (total > 0)
    std::printf("CPU time taken by the host for others during the run (steal): %.1f %%\n",
                100.0 * static_cast<double>(cpuAfter.stolen - cpuBefore.stolen) / static_cast<double>(total));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not take it for an option. A missing value throws
    // and, like a number stoi cannot read, ends with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(arg + " needs a value");
      return argv[++i];
    };
    try {
      // Made absolute because the programs are started from other directories, where a relative
      // path would lead elsewhere.
      if (arg == "--orb") options.orb = fs::absolute(value());
      else if (arg == "--dosrun") options.dosrun = fs::absolute(value());
      else if (arg == "--rounds") options.rounds = std::stoi(value());
      else if (arg == "--warmups") options.warmups = std::stoi(value());
      else if (arg == "--idle-seconds") options.idleSeconds = std::stoi(value());
      else {
        std::fprintf(stderr,
                     "usage: run_cycle [--orb PROGRAM] [--dosrun PROGRAM] [--rounds N] "
                     "[--warmups N] [--idle-seconds N]\n");
        return 2;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "run_cycle: %s\n", e.what());
      return 2;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  try {
    // A goal that is not met shows only in the table: the status is 0 when the run completes and 1
    // when it breaks off.
    return run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "run_cycle: %s\n", e.what());
    return 1;
  }
}
