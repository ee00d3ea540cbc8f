// A program carrying the standby mark, for the interpreter's tests. It adds
// to the file STANDBY_REPORT names: "waiting PID" when started ahead of its
// turn, and "ran STARTED-AHEAD DIRECTORY" when it runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/standby.h"
#include "platform/host/standby_mark.h"

namespace {

void report(const std::string& line) {
  const char* file = std::getenv("STANDBY_REPORT");
  if (!file) return;
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fputs((line + "\n").c_str(), out);
    std::fclose(out);
  }
}

}  // namespace

int main() {
  const bool ahead = std::getenv(platform::host::STANDBY_VARIABLE) != nullptr;
  if (ahead) report("waiting " + std::to_string(::getpid()));
  platform::host::waitForTurn();
  report(std::string("ran ") + (ahead ? "1 " : "0 ") + std::filesystem::current_path().string());
  return 0;
}
