#include "platform/host/environment_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/dos_error.h"
#include "platform/file_writer.h"
#include "platform/machine.h"

namespace platform::host {

namespace {

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> readBlock(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string block;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    block.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return block;
}

}  // namespace

void writeEnvironmentFile(const std::filesystem::path& machineFolder,
                          const DosEnvironment& environment) {
  const std::string block = environment.block();
  const auto file = machineFolder / Machine::ENVIRONMENT_FILE;
  // Every program start hands the environment over; most find it as the
  // last one left it, and a read costs less than a new file.
  if (readBlock(file) == block) return;
  // A working file of the machine: whole after a crash, never flushed.
  replaceFile(file, Machine::ENVIRONMENT_FILE, block, FileAccess::KEEP, nullptr,
              Durability::WORKING_FILE);
}

DosEnvironment readEnvironmentFile(const std::filesystem::path& machineFolder) {
  return DosEnvironment::fromBlock(readBlock(machineFolder / Machine::ENVIRONMENT_FILE).value_or(""));
}

std::optional<DosEnvironment> readHandedEnvironment(const std::filesystem::path& machineFolder) {
  const auto file = machineFolder / Machine::ENVIRONMENT_FILE;
  // Read at once: only a file that cannot be read needs the look that
  // tells a missing one from one that is there.
  if (auto block = readBlock(file)) return DosEnvironment::fromBlock(*block);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return DosEnvironment{};
  return std::nullopt;
}

}  // namespace platform::host
