/*
 * Sends bytes to a HostPrinter whose target comes from the machine's description, and checks where
 * they end up. Each test writes a printer line into a temporary folder, opens the machine there
 * and prints. Output is then read back from disk, or the DOS error code is compared.
 */
#include "platform/host/host_devices.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos_error.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

class HostPrinterTest : public ::testing::Test {
 protected:
  HostPrinterTest() {
    char pattern[] = "/tmp/orbisel-printer-XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  ~HostPrinterTest() override { fs::remove_all(folder); }

  // Replaces the description each time, so one test can try several printers in the same folder.
  Machine machineWithPrinter(const std::string& printer) {
    std::ofstream(folder / Machine::CONFIG_FILE) << "printer = " << printer << "\n";
    return Machine::open(folder);
  }
  std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Gives 0 for a write that didn't throw; exceptions other than DosError pass through to the
  // test.
  static int errorOf(HostPrinter& printer, const std::string& bytes) {
    try {
      printer.write(bytes);
    } catch (const DosError& e) {
      return e.code();
    }
    return 0;
  }

  fs::path folder;
};

TEST_F(HostPrinterTest, FileInTheMachineFolderGrowsWithEveryWrite) {
  std::ofstream(folder / "LPT1.TXT") << "old\r\n";
  HostPrinter printer(machineWithPrinter("file:LPT1.TXT"));
  printer.write("line 1\r\n");
  printer.write("line 2\r\n\f");
  EXPECT_EQ(read(folder / "LPT1.TXT"), "old\r\nline 1\r\nline 2\r\n\f");
}

TEST_F(HostPrinterTest, CommandGetsTheBytesOfAJob) {
  const fs::path out = folder / "printed";
  // The shell appends, so the file would look the same had the command run once for each write:
  // the test fixes the bytes and their order, not the number of runs.
  HostPrinter printer(machineWithPrinter("command:cat >> " + out.string()));
  printer.write("page 1\r\n");
  printer.write("end\f");  // the form feed ends the job: the command has run
  EXPECT_EQ(read(out), "page 1\r\nend\f");
}

TEST_F(HostPrinterTest, PrinterThatIsNotThereIsNotReady) {
  const std::string printers[] = {"none", "file:NO/SUCH/DIR/LPT1.TXT", "command:exit 3"};
  for (const auto& target : printers) {
    HostPrinter printer(machineWithPrinter(target));
    // The form feed matters for the command: it ends the job, so the exit status 3 is known before
    // this write returns.
    EXPECT_EQ(errorOf(printer, "text\f"), err::PRINTER_NOT_READY) << target;
  }
}

}  // namespace
}  // namespace platform::host
