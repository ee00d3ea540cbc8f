// A machine for tests: a temporary machine folder with drive C:, and devices
// driven by a script of keys, mouse actions and clock steps, recording tones,
// printer output and the claims of the display.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/pc.h"

namespace platform::scripted {

// Thrown when a program asks for input the script does not have, or halts
// for good: it ends the program under test. Only the scripted devices throw it.
struct ScriptEnd : std::runtime_error {
  explicit ScriptEnd(const std::string& why) : std::runtime_error(why) {}
};

class ScriptedClock final : public Clock {
 public:
  DateTime now() const override {
    DateTime t = now_;
    t.millisecond = static_cast<int>(millis_);
    return t;
  }
  void sleepMs(int ms) override { advanceMs(ms); }
  void set(DateTime t) { now_ = t; millis_ = 0; }
  // Advances the time of day; past midnight the date moves on by one day.
  void advanceMs(long long ms);
  void advanceSeconds(int seconds) { advanceMs(seconds * 1000LL); }

 private:
  DateTime now_{1988, 3, 15, 14, 2, 9};
  long long millis_ = 0;
};

class ScriptedMouse final : public MouseDriver {
 public:
  bool installed() const override { return buttons_ > 0; }
  int reset() override;
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  Position position() const override { return position_; }
  int pressCount(int button) override;
  void setTextCursor(std::uint16_t screenMask, std::uint16_t cursorMask) override {
    screenMask_ = screenMask;
    cursorMask_ = cursorMask;
  }

  void setButtons(int buttons) { buttons_ = buttons; }
  // Rows 1-25, columns 1-80.
  void moveTo(int row, int column) { position_ = {(column - 1) * 8, (row - 1) * 8}; }
  void press(int button) { ++presses_.at(static_cast<std::size_t>(button)); }
  bool visible() const { return visible_; }
  std::uint16_t screenMask() const { return screenMask_; }
  std::uint16_t cursorMask() const { return cursorMask_; }
  int resets() const { return resets_; }

 private:
  int buttons_ = 2;
  Position position_{};
  std::array<int, 3> presses_{};
  bool visible_ = false;
  std::uint16_t screenMask_ = 0x77FF;
  std::uint16_t cursorMask_ = 0x7700;
  int resets_ = 0;
};

// One step of a script.
struct MouseAt {
  int row = 1, column = 1;
};
struct MouseClick {
  int row = 1, column = 1;
  int button = 0;  // 0 left, 1 right
};
struct Wait {
  int seconds = 0;  // passes only while the program waits for input
};
using Step = std::variant<Key, MouseAt, MouseClick, Wait>;

class ScriptedKeyboard final : public Keyboard {
 public:
  ScriptedKeyboard(ScriptedClock& clock, ScriptedMouse& mouse) : clock_(clock), mouse_(mouse) {}

  std::optional<Key> poll() override;
  Key read() override;
  void waitForInput(int timeoutMs) override;

  void add(Step step) { steps_.push_back(std::move(step)); }
  bool exhausted() const { return steps_.empty(); }
  std::size_t pending() const { return steps_.size(); }
  int keysRead() const { return keysRead_; }

 private:
  // Applies mouse steps at the front of the script.
  void applyMouseSteps();

  ScriptedClock& clock_;
  ScriptedMouse& mouse_;
  std::deque<Step> steps_;
  long long waitLeftMs_ = -1;  // what is left of the Wait at the front
  int keysRead_ = 0;
};

class ScriptedSpeaker final : public Speaker {
 public:
  void play(const std::vector<Tone>& tones) override { calls.push_back(tones); }
  std::vector<std::vector<Tone>> calls;
};

class ScriptedPrinter final : public Printer {
 public:
  void write(std::string_view bytes) override;
  std::string output;
  int failWith = 0;  // a run-time error number, or 0 for a working printer
};

class ScriptedDisplay final : public Display {
 public:
  void claim() override;
  void release() override;
  void releaseShowingScreen() override;
  bool claimed() const override { return claimed_; }
  void present() override;
  [[noreturn]] void haltForever() override;

  int claims = 0;
  int releases = 0;
  int screenReleases = 0;  // of the releases, those showing the screen
  int presents = 0;
  // Called at each present: video memory then holds what the terminal is sent.
  std::function<void()> onPresent;
  bool halted = false;

 private:
  bool claimed_ = false;
};

class ScriptedCommandShell final : public CommandShell {
 public:
  void runInteractive() override {
    ++runs;
    if (onRun) onRun();
  }
  int runs = 0;
  std::function<void()> onRun;
};

class ScriptedPc {
 public:
  // A fresh machine folder with an empty drive C:; the current directory is
  // its root.
  ScriptedPc();
  ~ScriptedPc();
  ScriptedPc(const ScriptedPc&) = delete;
  ScriptedPc& operator=(const ScriptedPc&) = delete;

  Pc& pc() { return *pc_; }

  // Script building.
  ScriptedPc& type(std::string_view characters);  // one key per character
  ScriptedPc& key(Key k);
  ScriptedPc& step(Step s);

  // Host folder of a drive (created on demand) and a file on the machine.
  std::filesystem::path drive(char letter);
  void writeHostFile(std::string_view dosPath, std::string_view bytes);
  std::string readHostFile(std::string_view dosPath);
  // Changes the machine's description; pc() stays the same object.
  void setHardware(HardwareDescription hardware);

  // Page 0 as 25 lines of text (code page 437 shown as Unicode), and one row.
  std::string screenText() const;
  std::string row(int row) const;
  // The text of a row from a column, length characters.
  std::string text(int row, int column, int length) const;

  std::filesystem::path folder;
  HardwareDescription hardware;
  DosEnvironment environment;
  VideoMemory video;
  Console console{video};
  ScriptedClock clock;
  ScriptedMouse mouse;
  ScriptedKeyboard keyboard{clock, mouse};
  ScriptedSpeaker speaker;
  ScriptedPrinter printer;
  ScriptedDisplay display;
  ScriptedCommandShell commandShell;
  // Armed by a test against the machine's file writes.
  FileFaults faults;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<DosFiles> files;
  std::unique_ptr<KeyboardBufferFile> keyboardBuffer;

 private:
  void rebuild();
  std::unique_ptr<Pc> pc_;
};

// Page 0 of any video memory as 25 lines of text.
std::string screenText(const VideoMemory& video);

}  // namespace platform::scripted
