// The installer on the scripted machine: an install disk in drive A: holding
// ORB.EXE, A:\ as the current directory, an empty drive C:.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/installer_loop.h"
#include "platform/scripted/scripted_pc.h"

namespace orbinst::testing {

// Bytes of every value, so that a copy that drops or changes one shows.
inline std::string programBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

inline std::string trailerOf(const std::string& directory) {
  return directory + std::string(67 - directory.size(), ' ');
}

// The scripted keyboard and display, keeping the screen as it was at every
// key read and at every present, so a test can look back at a screen the
// installer has left.
class RecordingKeyboard final : public platform::Keyboard {
 public:
  RecordingKeyboard(platform::Keyboard& inner, const platform::VideoMemory& video)
      : inner_(inner), video_(video) {}
  std::optional<platform::Key> poll() override { return inner_.poll(); }
  platform::Key read() override {
    screens.push_back(platform::scripted::screenText(video_));
    return inner_.read();
  }
  void waitForInput(int timeoutMs) override { inner_.waitForInput(timeoutMs); }
  std::vector<std::string> screens;

 private:
  platform::Keyboard& inner_;
  const platform::VideoMemory& video_;
};

class RecordingDisplay final : public platform::Display {
 public:
  RecordingDisplay(platform::Display& inner, const platform::VideoMemory& video)
      : inner_(inner), video_(video) {}
  void claim() override { inner_.claim(); }
  void release() override { inner_.release(); }
  void releaseShowingScreen() override { inner_.releaseShowingScreen(); }
  bool claimed() const override { return inner_.claimed(); }
  void present() override {
    screens.push_back(platform::scripted::screenText(video_));
    inner_.present();
  }
  void haltForever() override { inner_.haltForever(); }
  std::vector<std::string> screens;

 private:
  platform::Display& inner_;
  const platform::VideoMemory& video_;
};

// Row r (1-based) of a screen text, without its trailing blanks.
inline std::string rowOf(const std::string& screen, int r) {
  std::size_t start = 0;
  for (int i = 1; i < r; ++i) start = screen.find('\n', start) + 1;
  std::string text = screen.substr(start, screen.find('\n', start) - start);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Key scripts. Esc and Enter are typed as their characters.
constexpr std::string_view ESC = "\x1b";
constexpr std::string_view ENTER = "\r";
// Step [4] into C:\ORB from the menu, through its closing key.
constexpr std::string_view INSTALL_INTO_C_ORB = "4cc ";
// Step [5] on drive C: while no directory is known yet: C:\ORB is formed.
constexpr std::string_view SYSTEM_FILES_ON_C = "5ccccc";

class InstallerTest : public ::testing::Test {
 public:
  InstallerTest() {
    machine.drive('A');
    machine.writeHostFile("A:\\ORB.EXE", program);
    machine.files->setCurrentDrive('A');
  }

  InstallerTest& keys(std::string_view script) {
    machine.type(script);
    return *this;
  }
  InstallerTest& cursorKey() {
    machine.key(platform::Key::extended(platform::scan::UP));
    return *this;
  }

  // Runs the installer; true when it ended at the menu's Esc, false when the
  // script ran out first (the screen then shows where it waited).
  bool run() {
    try {
      return runInstaller(pc) == 0;
    } catch (const platform::scripted::ScriptEnd&) {
      return false;
    }
  }

  // A screen row without its trailing blanks.
  std::string row(int r) const { return rowOf(machine.screenText(), r); }
  // ... as it was when the installer read key i (from 0) of the script.
  std::string rowAtKey(std::size_t i, int r) const {
    return i < keyboard.screens.size() ? rowOf(keyboard.screens[i], r) : std::string();
  }
  // ... as it was when the installer read the last key of the script.
  std::string rowAtLastKey(int r) const {
    const auto& screens = keyboard.screens;
    return screens.size() < 2 ? std::string() : rowOf(screens[screens.size() - 2], r);
  }
  bool screenHas(std::string_view text) const {
    return machine.screenText().find(text) != std::string::npos;
  }
  // The step mark beside item k of the menu, as the screen shows it.
  bool marked(int step) const { return machine.text(9 + step, 8, 1) == "\u221A"; }

  std::string file(const std::string& dosPath) { return machine.readHostFile(dosPath); }
  bool exists(const std::string& dosPath) const { return machine.files->fileExists(dosPath); }
  // Line n (1-based) of a CR LF text file.
  std::string line(const std::string& dosPath, int n) {
    const std::string text = file(dosPath);
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) - start);
  }

  std::size_t bells() const { return machine.speaker.calls.size(); }

  std::string program = programBytes(12345);
  platform::scripted::ScriptedPc machine;
  RecordingKeyboard keyboard{machine.keyboard, machine.video};
  RecordingDisplay display{machine.display, machine.video};
  platform::Pc pc{machine.hardware,     *machine.files,        machine.environment,
                  {},                   *machine.keyboardBuffer, machine.video,
                  machine.console,      display,               keyboard,
                  machine.mouse,        machine.speaker,       machine.clock,
                  machine.printer,      machine.commandShell};
};

}  // namespace orbinst::testing
