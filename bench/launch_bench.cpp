// The shell's part of a launch, from Enter on a position to the end of the
// program: orbrun.bat, the usage log, the keyboard buffer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/launch.h"
#include "core/run_batch.h"
#include "platform/scripted/scripted_pc.h"

namespace {

void launchOfAPosition(benchmark::State& state) {
  platform::scripted::ScriptedPc machine;
  std::filesystem::create_directories(machine.drive('C') / "ORB");
  // The launch enters the position's directory first.
  std::filesystem::create_directories(machine.drive('C') / "WP");
  machine.files->changeDirectory("C:\\ORB");
  orb::Shell shell(machine.pc());
  shell.settings.installDirectory = shell.settings.runDirectory = shell.settings.dataDirectory = "C:\\ORB";
  shell.settings.activeColors = {11, 1, 14, 1, 12, 1, 15, 1};
  shell.positions[1] = {"Editor", "C:\\WP", "WP /N+", "", ""};
  for (auto _ : state) {
    shell.screenServiceInstalled = true;
    machine.display.claim();
    const orb::Next next = orb::launchPosition(shell, 1);
    if (next.place != orb::Place::END) state.SkipWithError("the launch did not end the shell");
  }
  state.counters["log bytes"] =
      static_cast<double>(std::filesystem::file_size(machine.drive('C') / "ORB" / "03-15-88.LOG"));
}
BENCHMARK(launchOfAPosition)->Unit(benchmark::kMicrosecond);

}  // namespace
