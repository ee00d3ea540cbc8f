// A temporary machine for the interpreter's tests: files and host programs
// laid out on its drives, a recording terminal, and the interpreter over it.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interpreter/interpreter.h"
#include "platform/interpreter/interpreter_io.h"
#include "platform/scripted/scripted_pc.h"

namespace interpreter_test {

// The terminal as a test sees it: typed lines are echoed as a terminal in
// cooked mode would; a cleared screen shows as <CLS>.
class RecordingIo final : public platform::interpreter::InterpreterIo {
 public:
  void write(std::string_view text) override {
    output += text;
    send(text);
  }
  void clearScreen() override {
    output += "<CLS>";
    send("<CLS>");
  }
  void holdOutput() override { holding = true; }
  void flush() override {
    holding = false;
    if (!held.empty()) sent.push_back(std::move(held));
    held.clear();
  }
  platform::interpreter::LineInput readLine(std::string_view typed) override;
  std::optional<std::uint8_t> readKey() override;
  bool takeInterrupt() override {
    if (interrupts == 0) return false;
    --interrupts;
    return true;
  }

  std::string output;
  // What a terminal would get write by write: held text goes as one piece.
  std::vector<std::string> sent;
  int interrupts = 0;  // Ctrl-C presses waiting to be noticed
  std::deque<std::string> lines;
  std::deque<std::uint8_t> keys;
  // Called with each key as it is taken (a test changing the machine then).
  std::function<void(std::uint8_t)> onKey;

 private:
  void send(std::string_view text) {
    if (text.empty()) return;
    if (holding) {
      held += text;
    } else {
      sent.emplace_back(text);
    }
  }
  bool holding = false;
  std::string held;
};

class TestMachine {
 public:
  TestMachine();

  // A text file; "\n" in the lines becomes CR LF.
  void file(const std::string& dosPath, std::string_view lines);
  // Raw bytes, as they are.
  void bytes(const std::string& dosPath, std::string_view bytes);
  // A host program: a shell script, made executable.
  void program(const std::string& dosPath, std::string_view script);
  void typeAhead(std::string_view keys);
  std::string readMachineFile(const char* name) const;
  std::filesystem::path hostFolder(const std::string& dosPath) const;
  // The bytes of a file on the drives, or nothing when it is not there.
  std::optional<std::string> read(const std::string& dosPath) const;
  // Every file and folder on drive C: dated 03-15-88 2:02 PM local time.
  void dateEverything() const;

  // The interpreter, made on first use.
  platform::interpreter::Interpreter& interpreter();
  // Runs the prompt loop over the typed lines; returns what was shown.
  std::string run(std::vector<std::string> typed);

  platform::scripted::ScriptedPc pc;
  RecordingIo io;
  // Set before the interpreter is first used.
  bool unicodeTerminal = true;

 private:
  std::unique_ptr<platform::interpreter::Interpreter> interpreter_;
};

// What the process writes to its standard error while this lives: the
// host shell's error texts, which would reach the user's terminal.
class StandardErrorCapture {
 public:
  StandardErrorCapture();
  ~StandardErrorCapture();
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
  // Ends the capture; what was written.
  std::string finish();

 private:
  int saved_ = -1;
  int file_ = -1;
};

// The dosrun program of this build, or empty when it is not there.
std::filesystem::path builtInterpreter();

}  // namespace interpreter_test
