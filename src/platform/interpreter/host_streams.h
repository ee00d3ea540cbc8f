// Standard input and output of a host program inside a redirection or a
// pipe: anonymous temporary files, as DOS pipes through temporary files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::interpreter {

class HostStreams {
 public:
  // input: the bytes the program reads, or nothing for the terminal.
  // captureOutput: whether its output is taken instead of shown.
  // Throws DosError when a temporary file cannot be made or written.
  HostStreams(std::optional<std::string_view> input, bool captureOutput);
  ~HostStreams();
  HostStreams(const HostStreams&) = delete;
  HostStreams& operator=(const HostStreams&) = delete;

  int inputFd() const { return inputFd_; }    // -1: the terminal
  int outputFd() const { return outputFd_; }  // -1: the terminal
  // What the program wrote, once it has ended.
  std::string output() const;

 private:
  int inputFd_ = -1;
  int outputFd_ = -1;
};

}  // namespace platform::interpreter
