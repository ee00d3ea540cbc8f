// Lines of a batch file or the prompt, as the interpreter splits them.
#include "fuzz_support.h"
#include "platform/dos_environment.h"
#include "platform/interpreter/command_line.h"

namespace pi = platform::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line = fuzz::textOf(data, size);
  const pi::CommandLine parsed = pi::parseCommandLine(line);
  fuzz::require(parsed.text().size() <= line.size(), "the split holds no more than the line");
  platform::DosEnvironment environment;
  environment.set("PATH", "C:\\DOS;C:\\ORB");
  // Gives %PATH% and the numbered parameters in a line something to expand to, so the expanded
  // line can also grow longer than the input.
  const std::vector<std::string> parameters{"batch", "one", "two"};
  const std::string expanded = pi::expandVariables(line, environment, parameters);
  for (const std::string& p : pi::splitParameters(parsed.tail))
    fuzz::require(!p.empty(), "no empty parameter");
  // The result is not looked at: splitting the expanded line only has to end without a crash or an
  // exception.
  pi::splitArguments(expanded);
  return 0;
}
