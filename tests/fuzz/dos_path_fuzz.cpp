// DOS paths from menu entries, batch files and the prompt: none may reach a
// host file outside its drive.
#include <stdlib.h>

#include <filesystem>

#include "fuzz_support.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "platform/machine.h"

namespace {

// A host folder laid out as drives: C with two nested directories, and E as a link whose target is
// not created, so paths through a dangling link are tried as well.
struct TestMachine {
  TestMachine() {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array.
    char pattern[] = "/tmp/orbisel-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    folder = pattern;
    std::filesystem::create_directories(folder / "C" / "ORB" / "Sub");
    std::filesystem::create_directory_symlink(folder / "gone", folder / "E");
  }
  ~TestMachine() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

// Compares names only, so the path need not exist. Under root /t/C, /t/C/ORB gives "ORB" and
// passes, while /t/D gives "../D" and fails.
bool within(const std::filesystem::path& root, const std::filesystem::path& path) {
  const auto rel = path.lexically_normal().lexically_relative(root.lexically_normal());
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both statics are built once and serve all inputs; test comes first because the machine is made
  // from its folder.
  static TestMachine test;
  static const platform::Machine machine = platform::Machine::withHardware(test.folder, {});
  platform::DosFiles files(machine);
  const std::string path = fuzz::textOf(data, size);
  try {
    const platform::DosFiles::DosPath dos = files.absolute(path);
    for (const std::string& part : dos.components)
      fuzz::require(part != ".." && part != "." && !part.empty(), "components are resolved");
    const std::filesystem::path host = files.hostPath(path);
    fuzz::require(within(test.folder / std::string(1, dos.drive), host), "stays on its drive");
  } catch (const platform::DosError&) {
  }
  return 0;
}
