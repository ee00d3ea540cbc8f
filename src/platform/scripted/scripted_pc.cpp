/*
 * Runs a program against scripted devices and a temporary machine folder. Input is one queue of
 * steps: poll() takes a key only from its front, while waitForInput() works off the mouse steps
 * and waits that stand before the next key, moving the mouse or the scripted clock instead of
 * sleeping. Waiting on an empty queue throws ScriptEnd, which is how a program that loops for
 * input is brought to an end.
 */
#include "platform/scripted/scripted_pc.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/cp437.h"
#include "platform/dos_error.h"

namespace fs = std::filesystem;

namespace platform::scripted {

// Milliseconds short of a second are carried to the next call: with 600 left over, 1500 more add 2
// seconds and leave 100. Each full day then moves the date on, so one second after 23:59:59 on 28
// February 2023 is midnight on 1 March. ms must not be negative.
void ScriptedClock::advanceMs(long long ms) {
  static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  millis_ += ms;
  long long seconds = now_.secondsSinceMidnight() + millis_ / 1000;
  millis_ %= 1000;
  while (seconds >= 86400) {
    seconds -= 86400;
    const bool leap = now_.year % 4 == 0 && (now_.year % 100 != 0 || now_.year % 400 == 0);
    const int days = DAYS[now_.month - 1] + (now_.month == 2 && leap ? 1 : 0);
    if (++now_.day > days) {
      now_.day = 1;
      if (++now_.month > 12) {
        now_.month = 1;
        ++now_.year;
      }
    }
  }
  now_.hour = static_cast<int>(seconds / 3600);
  now_.minute = static_cast<int>(seconds / 60 % 60);
  now_.second = static_cast<int>(seconds % 60);
}

int ScriptedMouse::reset() {
  ++resets_;
  visible_ = false;
  presses_ = {};
  return buttons_;
}

int ScriptedMouse::pressCount(int button) {
  auto& count = presses_.at(static_cast<std::size_t>(button));
  const int n = count;
  // Reading the count clears it, so each press is reported once.
  count = 0;
  return n;
}

// Works off all mouse steps up to the next key or wait in one go, so of several moves in a row the
// program sees only the last position.
void ScriptedKeyboard::applyMouseSteps() {
  while (!steps_.empty()) {
    if (auto* at = std::get_if<MouseAt>(&steps_.front())) {
      mouse_.moveTo(at->row, at->column);
    } else if (auto* click = std::get_if<MouseClick>(&steps_.front())) {
      mouse_.moveTo(click->row, click->column);
      mouse_.press(click->button);
    } else {
      return;
    }
    steps_.pop_front();
  }
}

// A mouse step or wait at the front hides the keys behind it until waitForInput() has dealt with
// it.
std::optional<Key> ScriptedKeyboard::poll() {
  if (steps_.empty()) return std::nullopt;
  if (auto* key = std::get_if<Key>(&steps_.front())) {
    Key k = *key;
    steps_.pop_front();
    ++keysRead_;
    return k;
  }
  return std::nullopt;
}

Key ScriptedKeyboard::read() {
  for (;;) {
    if (auto key = poll()) return *key;
    waitForInput(-1);
  }
}

void ScriptedKeyboard::waitForInput(int timeoutMs) {
  if (steps_.empty()) throw ScriptEnd("the script has no more input");
  if (std::holds_alternative<MouseAt>(steps_.front()) ||
      std::holds_alternative<MouseClick>(steps_.front())) {
    applyMouseSteps();  // the mouse has something new to report
    return;
  }
  auto* wait = std::get_if<Wait>(&steps_.front());
  if (!wait) return;  // a key is waiting
  // -1 means no wait is under way. A wait may span several calls: 2 seconds with a timeout of 500
  // takes four, each moving the clock 500 ms, and the fourth drops the step. A negative timeout
  // passes all that is left at once.
  if (waitLeftMs_ < 0) waitLeftMs_ = wait->seconds * 1000LL;
  const long long passed = timeoutMs < 0 ? waitLeftMs_ : std::min<long long>(timeoutMs, waitLeftMs_);
  clock_.advanceMs(passed);
  waitLeftMs_ -= passed;
  if (waitLeftMs_ <= 0) {
    waitLeftMs_ = -1;
    steps_.pop_front();
  }
}

void ScriptedPrinter::write(std::string_view bytes) {
  // Thrown before anything is added, so output holds only what the printer accepted.
  if (failWith != 0) throw DosError(failWith);
  output += bytes;
}

void ScriptedDisplay::claim() {
  ++claims;
  claimed_ = true;
}

void ScriptedDisplay::release() {
  ++releases;
  claimed_ = false;
}

void ScriptedDisplay::present() {
  ++presents;
  if (onPresent) onPresent();
}

void ScriptedDisplay::releaseShowingScreen() {
  ++screenReleases;
  release();
}

void ScriptedDisplay::haltForever() {
  halted = true;
  // The caller expects no return, so the exception is the way out.
  throw ScriptEnd("halted for good");
}

ScriptedPc::ScriptedPc() {
  char pattern[] = "/tmp/orbisel-test-XXXXXX";
  if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a test machine folder");
  folder = pattern;
  fs::create_directory(folder / "C");
  rebuild();
}

ScriptedPc::~ScriptedPc() {
  std::error_code ec;
  // Read-only files would stop the removal of their folders' entries.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder, ec);
}

void ScriptedPc::rebuild() {
  machine = std::make_unique<Machine>(Machine::withHardware(folder, hardware));
  files = std::make_unique<DosFiles>(*machine);
  files->setFaults(&faults);
  keyboardBuffer =
      std::make_unique<KeyboardBufferFile>(machine->file(Machine::KEYBOARD_BUFFER_FILE), &faults);
  // Made last because it refers to the objects above. A Pc obtained before a rebuild is destroyed
  // here and must not be used again.
  pc_ = std::make_unique<Pc>(Pc{hardware, *files, environment,
                                DosVersion{hardware.dosMajor, hardware.dosMinor}, *keyboardBuffer,
                                video, console, display, keyboard, mouse, speaker, clock, printer,
                                commandShell});
}

void ScriptedPc::setHardware(HardwareDescription h) {
  // The Pc handed out stays the same object: programs under test keep it.
  hardware = std::move(h);
  machine = std::make_unique<Machine>(Machine::withHardware(folder, hardware));
  const std::string dir = files->currentDirectory();
  *files = DosFiles(*machine);
  // The DosFiles just assigned was built without the fault hook or the former directory, so these
  // are set again; the first character of dir is the drive.
  files->setFaults(&faults);
  files->changeDirectory(dir);
  files->setCurrentDrive(dir[0]);
  // The version is a copy inside the Pc, unlike the hardware it refers to, so it needs its own
  // update.
  pc_->version = DosVersion{hardware.dosMajor, hardware.dosMinor};
}

ScriptedPc& ScriptedPc::type(std::string_view characters) {
  // Each byte becomes one key unchanged, so Enter is typed as "\r", not "\n".
  for (char c : characters) keyboard.add(Key::character(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedPc& ScriptedPc::key(Key k) {
  keyboard.add(std::move(k));
  return *this;
}

ScriptedPc& ScriptedPc::step(Step s) {
  keyboard.add(std::move(s));
  return *this;
}

fs::path ScriptedPc::drive(char letter) {
  const fs::path path = folder / std::string(1, letter);
  fs::create_directories(path);
  return path;
}

void ScriptedPc::writeHostFile(std::string_view dosPath, std::string_view bytes) {
  const fs::path host = files->hostPath(dosPath);
  fs::create_directories(host.parent_path());
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScriptedPc::readHostFile(std::string_view dosPath) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(files->hostPath(dosPath), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string screenText(const VideoMemory& video) {
  std::string out;
  for (int r = 1; r <= VideoMemory::ROWS; ++r) {
    for (int c = 1; c <= VideoMemory::COLUMNS; ++c) cp437::appendUtf8(out, cp437::toUnicode(video.at(r, c).ch));
    out += '\n';
  }
  return out;
}

// Qualified, because the plain name would find this member first.
std::string ScriptedPc::screenText() const { return scripted::screenText(video); }

std::string ScriptedPc::row(int r) const { return text(r, 1, VideoMemory::COLUMNS); }

std::string ScriptedPc::text(int r, int column, int length) const {
  std::string out;
  // Columns count from 1, and text past the right edge is cut: length 10 from three columns before
  // the last gives 4 characters.
  for (int c = column; c < column + length && c <= VideoMemory::COLUMNS; ++c)
    cp437::appendUtf8(out, cp437::toUnicode(video.at(r, c).ch));
  return out;
}

}  // namespace platform::scripted
