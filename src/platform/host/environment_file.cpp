#include "platform/host/environment_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_error.h"
#include "platform/file_writer.h"
#include "platform/machine.h"

namespace platform::host {

void writeEnvironmentFile(const std::filesystem::path& machineFolder,
                          const DosEnvironment& environment) {
  replaceFile(machineFolder / Machine::ENVIRONMENT_FILE, Machine::ENVIRONMENT_FILE,
              environment.block(), FileAccess::KEEP, nullptr);
}

DosEnvironment readEnvironmentFile(const std::filesystem::path& machineFolder) {
  const auto file = machineFolder / Machine::ENVIRONMENT_FILE;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string block;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    block.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return DosEnvironment::fromBlock(block);
}

}  // namespace platform::host
