/*
 * Runs the command interpreter as a child process while the user works in it. The constructor
 * captures the terminal's state and attach lends the drives and DOS environment. runInteractive
 * then finds the interpreter, writes the environment file into the machine folder, picks a
 * starting directory and passes the saved terminal state on. Both lent pointers may be null, so
 * each use checks first.
 */
#include "platform/host/host_command_shell.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/dos_error.h"
#include "platform/host/environment_file.h"
#include "platform/machine.h"

namespace fs = std::filesystem;

namespace platform::host {
namespace {

constexpr const char* INTERPRETER_NAME = "dosrun";

bool isExecutable(const fs::path& path) {
  std::error_code ec;
  // The error_code overload turns a missing file into false instead of an exception. A folder can
  // pass the X_OK test too, hence the regular-file test.
  return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The folder this program's machine lives in, found as Machine finds it.
fs::path machineFolder() {
  // Set but empty counts as unset. The name is made absolute because the child may start in
  // another directory, where a relative one would point elsewhere.
  if (const char* named = std::getenv(Machine::FOLDER_VARIABLE); named && *named)
    return fs::absolute(named);
  return Machine::defaultFolder();
}

}  // namespace

HostCommandShell::HostCommandShell() : terminal_(STDIN_FILENO) {}

void HostCommandShell::attach(const DosFiles& files, const DosEnvironment& environment) {
  files_ = &files;
  environment_ = &environment;
}

fs::path HostCommandShell::findInterpreter() {
  if (const char* named = std::getenv(INTERPRETER_VARIABLE); named && isExecutable(named))
    return named;
  if (fs::path beside = currentExecutable().parent_path() / INTERPRETER_NAME; isExecutable(beside))
    return beside;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      // With no colon left, substr takes the whole rest and the loop ends after it: "/a:/b" gives
      // "/a", then "/b".
      const std::string_view dir = rest.substr(0, colon);
      if (!dir.empty()) {
        if (fs::path candidate = fs::path(dir) / INTERPRETER_NAME; isExecutable(candidate))
          return candidate;
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return {};
}

void HostCommandShell::runInteractive() {
  const fs::path interpreter = findInterpreter();
  if (interpreter.empty()) {
    const auto comspec = environment_ ? environment_->get("COMSPEC") : std::nullopt;
    throw DosError(err::FILE_NOT_FOUND, comspec.value_or("COMMAND.COM"));
  }
  const fs::path folder = machineFolder();
  if (environment_) writeEnvironmentFile(folder, *environment_);

  std::error_code ec;
  fs::path directory = fs::current_path(ec);
  if (files_) {
    try {
      directory = files_->hostPath(files_->currentDirectory());
    } catch (const DosError&) {
      // a current directory that went away: the host working directory
    }
  }
  auto environment = withVariable(hostEnvironment(), Machine::FOLDER_VARIABLE, folder.string());
  environment = withVariable(std::move(environment), INTERPRETER_VARIABLE, interpreter.string());
  runProcess({interpreter, {"--child"}, directory, std::move(environment), &terminal_, false});
}

}  // namespace platform::host
