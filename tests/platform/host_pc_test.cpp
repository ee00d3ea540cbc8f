/*
 * Builds a HostPc from a temporary machine folder and checks what it picks up from there. The
 * folder reaches it through an environment variable, which the fixture sets and later restores.
 * Each test puts its files in the folder before it constructs the HostPc, then looks at the parts
 * of the PC that come from them.
 */
#include "platform/host/host_pc.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/environment_file.h"
#include "platform/scripted/scripted_pc.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

// A machine folder named by the environment, as the interpreter hands it on.
class HostPcTest : public ::testing::Test {
 protected:
  HostPcTest() {
    char pattern[] = "/tmp/orbisel-hostpc-XXXXXX";
    folder = ::mkdtemp(pattern);
    fs::create_directory(folder / "C");
    // The old value is copied before setenv below replaces it, so that the destructor can put it
    // back.
    if (const char* saved = std::getenv(Machine::FOLDER_VARIABLE)) savedFolder = saved;
    ::setenv(Machine::FOLDER_VARIABLE, folder.c_str(), 1);
  }
  ~HostPcTest() override {
    if (savedFolder.empty()) {
      ::unsetenv(Machine::FOLDER_VARIABLE);
    } else {
      ::setenv(Machine::FOLDER_VARIABLE, savedFolder.c_str(), 1);
    }
    fs::remove_all(folder);
  }

  fs::path folder;
  std::string savedFolder;
  scripted::ScriptedCommandShell shell;
};

TEST_F(HostPcTest, MachineOfTheEnvironmentWithItsDescription) {
  // The temporary stream closes at the end of this statement, so the whole description is on disk
  // before the HostPc reads it.
  std::ofstream(folder / Machine::CONFIG_FILE) << "dos = 5.0\nmouse = 3\n";
  HostPc host(shell);
  EXPECT_EQ(host.pc().version.major, 5);
  EXPECT_EQ(host.pc().version.minor, 0);
  EXPECT_EQ(host.pc().mouse.reset(), 3);
  EXPECT_EQ(host.pc().files.currentDrive(), 'C');
  // Comparing addresses shows that the PC uses the caller's shell itself, which must therefore
  // outlive it.
  EXPECT_EQ(&host.pc().commandShell, &shell);
}

TEST_F(HostPcTest, EnvironmentHandedOnByTheInterpreter) {
  DosEnvironment handed;
  handed.set("PATH", "C:\\ORB;C:\\DOS");
  // Differs from the COMSPEC a machine without the file starts with, so finding it proves that the
  // file was read.
  handed.set("COMSPEC", "C:\\DOSRUN.COM");
  writeEnvironmentFile(folder, handed);
  HostPc host(shell);
  EXPECT_EQ(host.pc().environment.get("PATH"), "C:\\ORB;C:\\DOS");
  EXPECT_EQ(host.pc().environment.get("COMSPEC"), "C:\\DOSRUN.COM");
}

TEST_F(HostPcTest, WithoutAnEnvironmentFileDosStartsWithComspecOnly) {
  HostPc host(shell);
  EXPECT_EQ(host.pc().environment.get("PATH"), std::nullopt);
  EXPECT_EQ(host.pc().environment.get("COMSPEC"), "C:\\COMMAND.COM");
}

TEST_F(HostPcTest, TypeAheadIsTheFirstInput) {
  KeyboardBufferImage image;
  image.slots[0] = 'y';
  image.slots[1] = 0x15;
  // One key takes two bytes, the character and its scan code, so the tail lies 2 past the head.
  image.tail = static_cast<std::uint16_t>(image.head + 2);
  KeyboardBufferFile(folder / Machine::KEYBOARD_BUFFER_FILE).write(image);
  HostPc host(shell);
  EXPECT_EQ(host.pc().keyboard.poll(), Key::character('y'));
}

}  // namespace
}  // namespace platform::host
