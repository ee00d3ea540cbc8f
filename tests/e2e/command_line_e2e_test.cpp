// The three programs started from a host shell: what dosrun's command line
// answers, and orb and orbinst, which run only inside a machine, saying so
// in one line without touching the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

fs::path built(const char* name) {
  const char* build = std::getenv("ORB_BUILD_DIR");
  return build ? fs::path(build) / name : fs::path(name);
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, ProgramsStartedFromAHostShell) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;  // the program, then its arguments
    int status;
    const char* firstLine;  // the start of the first line of output
    int lines;              // lines of output, or 0 for any number
  } cases[] = {
      {"dosrun help", {"dosrun", "--help"}, 0, "Usage: dosrun [--machine DIR]", 0},
      {"dosrun version", {"dosrun", "--version"}, 0, "dosrun (Orbisel) ", 1},
      {"dosrun unknown option", {"dosrun", "--colour"}, 2, "dosrun: unrecognized option '--colour'", 2},
      {"dosrun machine without a folder", {"dosrun", "--machine"}, 2,
       "dosrun: option '--machine' requires an argument", 2},
      {"orb outside a machine", {"orb"}, 1, "orb: runs inside the machine; start it with dosrun", 1},
      {"orb with arguments outside a machine", {"orb", "--help"}, 1, "orb: runs inside the machine", 1},
      {"orbinst outside a machine", {"orbinst"}, 1,
       "orbinst: runs inside the machine; start it with dosrun", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = c.arguments;
    argv[0] = built(argv[0].c_str()).string();
    const Ran ran = runProgram(argv, {"DOSMACHINE"});
    EXPECT_EQ(ran.status, c.status) << ran.output;
    EXPECT_TRUE(firstLine(ran.output).starts_with(c.firstLine)) << ran.output;
    if (c.lines > 0) {
      EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), c.lines) << ran.output;
    }
    EXPECT_EQ(ran.output.find('\x1b'), std::string::npos) << "took the terminal: " << ran.output;
  }
}

}  // namespace
}  // namespace e2e
