/*
 * Builds the installed shell that the screen tests start from and runs a screen on its scripted
 * machine. The constructor fills the settings and claims the display; setPosition and setPassword
 * then change single parts and belong before run.
 */
#include "support/shell_fixture.h"

#include "core/password_file.h"
#include "platform/dos_error.h"

namespace orb::testing {

ShellFixture::ShellFixture() {
  std::filesystem::create_directories(machine.drive('C') / "ORB");
  ShellSettings& s = shell.settings;
  s.monoColors = {15, 8, 15, 8, 15, 8, 15, 8};
  s.colorColors = {11, 1, 14, 1, 12, 1, 15, 1};
  s.activeColors = s.colorColors;
  s.dateFormat = "AMERICA";
  s.timeFormat = "24HOUR";
  s.displayType = "DFT";
  s.installDirectory = s.runDirectory = s.dataDirectory = "C:\\ORB";
  s.positionCount = POSITION_COUNT;
  // Positions count from 1, so entry 0 is left alone.
  for (int n = 1; n <= POSITION_COUNT; ++n) shell.positions[static_cast<std::size_t>(n)].protectionMark = "#";
  shell.dosVersion = {6, 22};
  // The flag and the claim go together: with the flag alone, a release would have no claim to
  // match.
  shell.screenServiceInstalled = true;
  machine.display.claim();
}

void ShellFixture::setPassword(const std::string& password, bool protectionOn) {
  // Makes a record and decodes it again, so the verifier has the form a stored record yields.
  shell.password.verifier = decodePasswordRecord(makePasswordRecord(password, "TESTSALT", 'X')).verifier;
  shell.password.protectionStatus = protectionOn ? " ON" : "OFF";
}

void ShellFixture::setPosition(int n, std::string title, std::string directory,
                               std::string execution, std::string protectionMark) {
  auto& p = shell.positions[static_cast<std::size_t>(n)];
  p.title = std::move(title);
  p.directory = std::move(directory);
  p.execution = std::move(execution);
  p.protectionMark = std::move(protectionMark);
  // The program is installed: a launch finds its directory.
  makeProgramDirectory(p.directory);
}

void ShellFixture::makeProgramDirectory(const std::string& directory) {
  if (directory.empty()) return;
  platform::DosFiles::DosPath path;
  try {
    path = machine.files->absolute(directory);
  } catch (const platform::DosError&) {
    return;  // not a path: a launch refuses it on its own
  }
  // Drives A and B get no directories.
  if (path.drive == 'A' || path.drive == 'B') return;
  std::filesystem::path host = machine.drive(path.drive);
  for (const std::string& part : path.components) host /= part;
  std::filesystem::create_directories(host);
}

// Only ScriptEnd becomes an empty result; a DosError passes on to the test.
std::optional<Next> ShellFixture::run(const std::function<Next()>& screen) {
  try {
    return screen();
  } catch (const platform::scripted::ScriptEnd&) {
    return std::nullopt;
  }
}

}  // namespace orb::testing
