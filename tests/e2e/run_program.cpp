/*
 * Runs a program to its end and collects what it prints. runProgram copies the environment without
 * the dropped variables, starts the child with standard output and error on one pipe, reads until
 * the pipe closes, and only then waits for the exit status. Waiting first could hang for ever,
 * since a child that fills the pipe stops until someone reads.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace e2e {

Ran runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& unset) {
  std::vector<std::string> dropped = {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKEOVERRIDES",
                                      "DESTDIR", "PREFIX", "BUILD"};
  dropped.insert(dropped.end(), unset.begin(), unset.end());
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    bool drop = false;
    // The "=" is part of the match, so dropping PREFIX leaves a variable such as PREFIX_DIR alone.
    for (const auto& name : dropped) drop = drop || text.starts_with(name + "=");
    if (!drop) environment.emplace_back(text);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of environment, which must not change until the child is
  // started.
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> strings = argv;
  std::vector<char*> args;
  for (auto& s : strings) args.push_back(s.data());
  args.push_back(nullptr);

  Ran ran;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return ran;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (error != 0) {
    ::close(pipeFds[0]);
    ran.output = std::string("cannot start ") + argv[0] + ": " + std::strerror(error);
    return ran;
  }
  char buffer[4096];
  // End of file comes only when no write end is open, which is why the parent closed its own
  // above.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ran.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 128 + 9 = 137, as a shell reports it.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

}  // namespace e2e
