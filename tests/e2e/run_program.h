// A program run to its end with its output read, as a user at a host shell
// would run it (stdin from /dev/null).
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct Ran {
  int status = -1;     // exit status, or 128 + the signal
  std::string output;  // standard output and error together
};

// Runs a program found on PATH with this process's environment, less the
// variables named (NAME) and less what an outer make hands its children
// (its job server belongs to it).
Ran runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& unset = {});

}  // namespace e2e
