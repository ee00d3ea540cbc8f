// The start of the shell, from program start to the loaded data before the
// main menu draws. It runs again after every program the shell starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/password_file.h"
#include "core/startup.h"
#include "platform/scripted/scripted_pc.h"
#include "screen/screen_service.h"

namespace {

constexpr std::size_t PROGRAM_SIZE = 2 * 1024 * 1024;

std::string fullDataFile() {
  std::string content =
      "440,4,2\r\n15,8,15,8,15,8,15,8,11,1,14,1,12,1,15,1\r\n\"AMERICA\"\r\n\"24HOUR\"\r\n"
      "\"DFT\"\r\n\"C:\\ORB\"\r\n\"C:\\ORB\"\r\n";
  for (int n = 1; n <= 34; ++n) {
    const std::string k = std::to_string(n);
    content += k + ",\"Application " + k + "\",\"C:\\APPS\\PROG" + k + "\",\"PROG" + k +
               ".EXE /OPTION+\",\"" + (n % 5 == 0 ? "@" : "") + "\",\"#\"\r\n";
  }
  return content;
}

// An installed machine: ORB.EXE of realistic size with its trailer, a full
// ORB.DAT, pw.orb and a day's usage log with its last entry closed.
void installShell(platform::scripted::ScriptedPc& machine) {
  std::filesystem::create_directories(machine.drive('C') / "ORB");
  std::filesystem::create_directories(machine.drive('C') / "DOS");
  std::string trailer = "C:\\ORB";
  trailer.resize(67, ' ');
  machine.writeHostFile("C:\\ORB\\ORB.EXE", std::string(PROGRAM_SIZE, '\x90') + trailer);
  machine.writeHostFile("C:\\ORB\\ORB.DAT", fullDataFile());
  machine.writeHostFile("C:\\ORB\\pw.orb", orb::makePasswordRecord("ABCDE", "BENCH123", 'X') + "\r\n");
  std::string log;
  for (int i = 0; i < 20; ++i)
    log += "Program: Application\r\nRemark: Nothing Specified\r\nBegun on 03-15-1988 at 09:00:00\r\n"
           "Ended on 03-15-1988 at 09:30:00\r\n";
  machine.writeHostFile("C:\\ORB\\03-15-88.log", log);
  machine.environment.set("PATH", "C:\\DOS;C:\\ORB");
  machine.files->changeDirectory("C:\\ORB");
}

void startUpToTheMainMenu(benchmark::State& state) {
  platform::scripted::ScriptedPc machine;
  installShell(machine);
  for (auto _ : state) {
    orb::Shell shell(machine.pc());
    const orb::Next next = orb::startUp(shell);
    if (next.place != orb::Place::MAIN_MENU) state.SkipWithError("the start-up did not reach the menu");
    benchmark::DoNotOptimize(shell.positions);
    orb::removeScreenService(shell);
  }
}
BENCHMARK(startUpToTheMainMenu)->Unit(benchmark::kMicrosecond);

// For comparison: what reading the whole program file would cost.
void readWholeProgramFile(benchmark::State& state) {
  platform::scripted::ScriptedPc machine;
  installShell(machine);
  for (auto _ : state) benchmark::DoNotOptimize(machine.files->readFile("orb.exe"));
}
BENCHMARK(readWholeProgramFile)->Unit(benchmark::kMicrosecond);

// One check of a typed password against pw.orb's hash: meant to take some
// tens of milliseconds.
void passwordCheck(benchmark::State& state) {
  orb::PasswordState password;
  password.verifier = orb::decodePasswordRecord(orb::makePasswordRecord("ABCDE", "BENCH123", 'X')).verifier;
  for (auto _ : state) benchmark::DoNotOptimize(orb::passwordMatches(password, "ABCDE"));
}
BENCHMARK(passwordCheck)->Unit(benchmark::kMillisecond);

}  // namespace
