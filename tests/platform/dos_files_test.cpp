/*
 * Exercises the DOS file services on real folders of the host, where each drive is an entry in the
 * machine's folder. The tests prepare or inspect the disk directly through std::filesystem and act
 * through DosFiles, so both views of one file can be compared. Failures are read as run-time error
 * numbers with errorOf. The later tests cover lookups that are remembered while the object from
 * rememberLookups lives: writes made through the services show at once, while direct changes to
 * the disk show only after that object is gone. The last two check the starting directory and the
 * table of host errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/dos_error.h"
#include "platform/scripted/scripted_pc.h"
#include "support/error_of.h"

namespace fs = std::filesystem;
using platform::DosError;
using platform::scripted::ScriptedPc;
namespace err = platform::err;

namespace {

using testsupport::errorOf;

class DosFilesTest : public ::testing::Test {
 protected:
  // Asking for a drive also sets it up, so the call is made for its effect and the returned folder
  // is dropped.
  DosFilesTest() { machine.drive('A'); }
  ScriptedPc machine;
  // Refers into machine, which must therefore be declared before it.
  platform::DosFiles& files = *machine.files;
};

// Folder and file lie on the disk in mixed case, and hostPath has to return that spelling, not the
// one asked for. A forward slash separates names as well as a backslash.
TEST_F(DosFilesTest, NamesMatchWhateverTheirCase) {
  fs::create_directories(machine.drive('C') / "Orb");
  std::ofstream(machine.drive('C') / "Orb" / "orb.dat") << "x";
  for (const char* name : {"C:\\ORB\\ORB.DAT", "c:\\orb\\orb.dat", "C:/Orb/Orb.Dat"})
    EXPECT_EQ(files.hostPath(name), machine.drive('C') / "Orb" / "orb.dat") << name;
}

TEST_F(DosFilesTest, NewNamesAreCreatedInUpperCase) {
  files.writeFile("C:\\new.txt", "hello");
  EXPECT_TRUE(fs::exists(machine.drive('C') / "NEW.TXT"));
  EXPECT_EQ(files.readFile("c:\\NEW.txt"), "hello");
}

TEST_F(DosFilesTest, DotDotAtTheRootStaysOnTheDrive) {
  // This lies beside the folder of drive C, one level up, just where a path that climbed out of
  // the drive would find it.
  std::ofstream(machine.folder / "secret") << "outside";
  EXPECT_EQ(files.hostPath("C:\\..\\..\\secret"), machine.drive('C') / "SECRET");
  EXPECT_EQ(errorOf([&] { files.readFile("C:\\..\\secret"); }), err::FILE_NOT_FOUND);
  files.changeDirectory("C:\\..");
  EXPECT_EQ(files.currentDirectory(), "C:\\");
}

TEST_F(DosFilesTest, RelativePathsFollowTheCurrentDirectoryOfTheirDrive) {
  fs::create_directories(machine.drive('C') / "ORB" / "SUB");
  // The drive has to exist before setCurrentDrive can switch to it.
  machine.drive('D');
  files.changeDirectory("C:\\ORB");
  files.writeFile("a.txt", "1");
  // SUB\.. folds back to C:\ORB, so the file lands beside A.TXT and not inside SUB.
  files.writeFile("SUB\\..\\b.txt", "2");
  EXPECT_TRUE(fs::exists(machine.drive('C') / "ORB" / "A.TXT"));
  EXPECT_TRUE(fs::exists(machine.drive('C') / "ORB" / "B.TXT"));
  files.setCurrentDrive('D');
  EXPECT_EQ(files.currentDirectory(), "D:\\");
  EXPECT_EQ(files.currentDirectory('C'), "C:\\ORB");
  EXPECT_EQ(files.readFile("C:a.txt"), "1");  // C:'s own current directory
}

TEST_F(DosFilesTest, FailuresCarryTheirRunTimeNumbers) {
  // A link with no target stands for a drive that is there but not ready. Drive Q has no entry at
  // all, and the two give different errors below.
  fs::create_directory_symlink(machine.folder / "gone", machine.folder / "E");
  struct Case {
    const char* what;
    std::function<void()> operation;
    int code;
  };
  // Which part of the path fails decides the code: an absent last name is FILE_NOT_FOUND, an
  // absent folder before it PATH_NOT_FOUND. A plus sign or a wildcard is refused as a bad name,
  // even though no such file exists.
  const Case cases[] = {
      {"missing file", [&] { files.readFile("C:\\NONE.DAT"); }, err::FILE_NOT_FOUND},
      {"missing directory", [&] { files.readFile("C:\\NODIR\\X.DAT"); }, err::PATH_NOT_FOUND},
      {"write into a missing directory", [&] { files.writeFile("C:\\NODIR\\X", ""); }, err::PATH_NOT_FOUND},
      {"missing drive", [&] { files.readFile("Q:\\X.DAT"); }, err::PATH_NOT_FOUND},
      {"drive not ready", [&] { files.readFile("E:\\X.DAT"); }, err::DISK_NOT_READY},
      {"invalid name", [&] { files.writeFile("C:\\A+B.TXT", ""); }, err::BAD_FILE_NAME},
      {"wildcard", [&] { files.readFile("C:\\*.DAT"); }, err::BAD_FILE_NAME},
      {"cd to nowhere", [&] { files.changeDirectory("C:\\NOWHERE"); }, err::PATH_NOT_FOUND},
      {"delete missing", [&] { files.deleteFile("C:\\NONE"); }, err::FILE_NOT_FOUND},
      {"rename missing", [&] { files.renameFile("C:\\NONE", "C:\\OTHER"); }, err::FILE_NOT_FOUND},
      {"switch to missing drive", [&] { files.setCurrentDrive('Q'); }, err::PATH_NOT_FOUND},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.operation), c.code) << c.what;
  EXPECT_FALSE(files.fileExists("E:\\X.DAT"));  // a search never fails
}

// The host does not hold root back by file permissions, so the refusal cannot rest on them alone.
TEST_F(DosFilesTest, ReadOnlyFilesRefuseWritesAndDeletesEvenForRoot) {
  files.writeFile("C:\\ORB.DAT", "old");
  files.setAttributes("C:\\ORB.DAT", platform::attr::READ_ONLY);
  EXPECT_EQ(files.attributes("C:\\ORB.DAT") & platform::attr::READ_ONLY, platform::attr::READ_ONLY);
  EXPECT_EQ(errorOf([&] { files.writeFile("C:\\ORB.DAT", "new"); }), err::PATH_FILE_ACCESS_ERROR);
  EXPECT_EQ(errorOf([&] { files.deleteFile("C:\\ORB.DAT"); }), err::PATH_FILE_ACCESS_ERROR);
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "old");
  files.setAttributes("C:\\ORB.DAT", platform::attr::NORMAL);
  files.writeFile("C:\\ORB.DAT", "new");
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "new");
}

TEST_F(DosFilesTest, AWriteProtectedDiskRefusesEveryChange) {
  // Written before the disk is protected, since afterwards nothing could put it there.
  files.writeFile("A:\\OLD.TXT", "x");
  platform::HardwareDescription hw;
  hw.writeProtected = "A";
  machine.setHardware(hw);
  const std::function<void()> changes[] = {
      [&] { files.writeFile("A:\\NEW.TXT", "y"); },
      [&] { files.appendFile("A:\\OLD.TXT", "y"); },
      [&] { files.deleteFile("A:\\OLD.TXT"); },
      [&] { files.renameFile("A:\\OLD.TXT", "A:\\X.TXT"); },
      [&] { files.makeDirectory("A:\\DIR"); },
      [&] { files.setAttributes("A:\\OLD.TXT", platform::attr::READ_ONLY); },
  };
  // The code differs from that of a read-only file, which is PATH_FILE_ACCESS_ERROR. Reading still
  // works, and the content shows that the refused append and delete changed nothing.
  for (const auto& change : changes) EXPECT_EQ(errorOf(change), err::PERMISSION_DENIED);
  EXPECT_EQ(files.readFile("A:\\OLD.TXT"), "x");
}

TEST_F(DosFilesTest, HiddenIsKeptWhereTheFileSystemTakesIt) {
  files.writeFile("C:\\PW.ORB", "x");
  files.setAttributes("C:\\PW.ORB", platform::attr::READ_ONLY | platform::attr::HIDDEN);
  // Only the read-only bit is checked, because the host's file system may be unable to keep the
  // hidden one.
  const int attributes = files.attributes("C:\\PW.ORB");
  EXPECT_TRUE(attributes & platform::attr::READ_ONLY);
  EXPECT_TRUE(files.fileExists("c:\\pw.orb"));  // found with every attribute
  files.setAttributes("C:\\PW.ORB", platform::attr::NORMAL);
  EXPECT_EQ(files.attributes("C:\\PW.ORB"), platform::attr::NORMAL);
}

TEST_F(DosFilesTest, AFailingReplacementLeavesTheOldFileWhole) {
  files.writeFile("C:\\ORB.DAT", "the old content");
  // The disk refuses the temporary the replacement is written to.
  machine.faults.arm({platform::FileFault::Step::CREATE, EACCES, 0, "ORB.DAT"});
  // Any error will do here. What counts is that the old content survives it.
  EXPECT_NE(errorOf([&] { files.writeFile("C:\\ORB.DAT", "new"); }), 0);
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "the old content");
  machine.faults.clear();
  files.writeFile("C:\\ORB.DAT", "new");
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "new");
  // Temporaries have names that start with .~ and lie in the same folder as the file they replace.
  // Each true comparison adds one.
  int leftOver = 0;
  for (const auto& e : fs::directory_iterator(machine.drive('C')))
    leftOver += e.path().filename().string().starts_with(".~");
  EXPECT_EQ(leftOver, 0);
}

// The extension decides, not the content: the script text in ORB.EXE plays no part in the
// permission bits.
TEST_F(DosFilesTest, ProgramFilesAreCreatedExecutable) {
  files.writeFile("C:\\ORB.EXE", "#!/bin/sh\n");
  files.writeFile("C:\\ORB.DAT", "");
  auto executable = [&](const char* name) {
    return (fs::status(machine.drive('C') / name).permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  EXPECT_TRUE(executable("ORB.EXE"));
  EXPECT_FALSE(executable("ORB.DAT"));
}

TEST_F(DosFilesTest, ReadBytesTakesOnlyThePartAsked) {
  files.writeFile("C:\\ORB.EXE", std::string(1000, 'x') + "C:\\ORB");
  EXPECT_EQ(files.fileSize("C:\\ORB.EXE"), 1006u);
  // Only six bytes follow offset 1000, so a request for 67 returns those six. An offset past the
  // end gives an empty string, not an error.
  EXPECT_EQ(files.readBytes("C:\\ORB.EXE", 1000, 67), "C:\\ORB");
  EXPECT_EQ(files.readBytes("C:\\ORB.EXE", 5000, 67), "");
}

TEST_F(DosFilesTest, RenameRefusesAnExistingTarget) {
  files.writeFile("C:\\7SUBMNU.DAT", "a");
  files.writeFile("C:\\8SUBMNU.DAT", "b");
  EXPECT_EQ(errorOf([&] { files.renameFile("C:\\7submnu.dat", "C:\\8submnu.dat"); }),
            err::FILE_ALREADY_EXISTS);
  // This works only if the refused rename left 7SUBMNU.DAT in place. Its content a then shows that
  // the right file moved.
  files.renameFile("C:\\7submnu.dat", "C:\\9submnu.dat");
  EXPECT_EQ(files.readFile("C:\\9SUBMNU.DAT"), "a");
}

TEST_F(DosFilesTest, HostPathsMapBackToDosPaths) {
  fs::create_directories(machine.drive('C') / "ORB");
  EXPECT_EQ(files.dosPathOf(machine.drive('C') / "ORB"), "C:\\ORB");
  EXPECT_EQ(files.dosPathOf(machine.drive('C')), "C:\\");
  // The root of the host lies on no drive, which is answered with an empty string and not with an
  // error.
  EXPECT_EQ(files.dosPathOf("/"), "");
}

// The disk keeps Work and sub as they were written, while DOS paths show them in capitals. A new
// file still goes into the existing folder, with no second WORK beside it.
TEST_F(DosFilesTest, DosNamesDirectoriesInUpperCase) {
  fs::create_directories(machine.drive('C') / "Work" / "sub");
  EXPECT_EQ(files.dosPathOf(machine.drive('C') / "Work" / "sub"), "C:\\WORK\\SUB");
  files.changeDirectory("c:\\work\\Sub");
  EXPECT_EQ(files.currentDirectory(), "C:\\WORK\\SUB");
  files.writeFile("NOTE.TXT", "x");
  EXPECT_TRUE(fs::exists(machine.drive('C') / "Work" / "sub" / "NOTE.TXT"));
}

// What a start remembers of the disk never hides a change it made itself:
// every writing service forgets it, so the next look sees the change.
TEST_F(DosFilesTest, WhatIsRememberedGivesWayToEveryWrite) {
  struct Case {
    const char* what;
    std::function<std::string()> look;  // asked before and after the change
    std::function<void()> change;
    const char* before;
    const char* after;
  };
  // Yes and no as text let one table compare existence, sizes, attributes and contents alike.
  auto exists = [&](const char* name) {
    return std::string(files.fileExists(name) ? "yes" : "no");
  };
  auto isFolder = [&](const char* name) {
    return std::string(files.directoryExists(name) ? "yes" : "no");
  };
  const Case cases[] = {
      {"a file written after it was missing", [&] { return exists("C:\\ORB\\NEW.DAT"); },
       [&] { files.writeFile("c:\\orb\\new.dat", "x"); }, "no", "yes"},
      {"a file appended to", [&] { return std::to_string(files.fileSize("C:\\ORB\\LOG.TXT")); },
       [&] { files.appendFile("C:\\ORB\\log.txt", "4567"); }, "3", "7"},
      {"a file deleted", [&] { return exists("C:\\ORB\\LOG.TXT"); },
       [&] { files.deleteFile("C:\\ORB\\LOG.TXT"); }, "yes", "no"},
      {"a file renamed", [&] { return exists("C:\\ORB\\B.TXT"); },
       [&] { files.renameFile("C:\\ORB\\LOG.TXT", "C:\\ORB\\B.TXT"); }, "no", "yes"},
      {"attributes set",
       [&] {
         // Masked to the one bit so that the result is 0 or 1, whatever else the host reports.
         return std::to_string(files.attributes("C:\\ORB\\LOG.TXT") & platform::attr::READ_ONLY);
       },
       [&] { files.setAttributes("C:\\ORB\\LOG.TXT", platform::attr::READ_ONLY); }, "0", "1"},
      {"a folder made", [&] { return isFolder("C:\\ORB\\SUB"); },
       [&] { files.makeDirectory("C:\\ORB\\SUB"); }, "no", "yes"},
      {"a folder removed", [&] { return isFolder("C:\\ORB"); },
       [&] {
         // The folder must be empty before it can be removed, so the log goes first.
         files.deleteFile("C:\\ORB\\LOG.TXT");
         files.removeDirectory("C:\\ORB");
       },
       "yes", "no"},
      {"a replacement committed later", [&] { return files.readFile("C:\\ORB\\LOG.TXT"); },
       [&] {
         const auto replacement = files.startReplacement("C:\\ORB\\LOG.TXT");
         // Starting a replacement must not alter the view of the old file. Its three bytes stay in
         // force until commit.
         EXPECT_EQ(files.fileSize("C:\\ORB\\LOG.TXT"), 3u);  // still the old file
         replacement->append("a longer text");
         replacement->commit();
       },
       "123", "a longer text"},
  };
  for (const Case& c : cases) {
    // Each case starts from a folder holding only LOG.TXT with its three bytes, so the order of
    // the table does not matter. The append then takes the size from 3 to 7.
    fs::remove_all(machine.drive('C') / "ORB");
    fs::create_directories(machine.drive('C') / "ORB");
    std::ofstream(machine.drive('C') / "ORB" / "LOG.TXT") << "123";
    // Created after the direct writes above, which the services could not notice, and kept alive
    // over both looks. Without it there would be nothing remembered for the change to displace.
    const auto remembered = files.rememberLookups();
    // This look also fills the memory, so the second one would repeat the old answer if the change
    // had not cleared it.
    EXPECT_EQ(c.look(), c.before) << c.what;
    c.change();
    EXPECT_EQ(c.look(), c.after) << c.what;
  }
}

// A start keeps what it learnt until it ends; the next start looks again and
// finds what a program changed in between.
TEST_F(DosFilesTest, EachStartLooksAgain) {
  const fs::path orb = machine.drive('C') / "ORB";
  fs::create_directories(orb);
  std::ofstream(orb / "ORB.DAT") << "first";
  {
    const auto start = files.rememberLookups();
    EXPECT_EQ(files.fileSize("C:\\ORB\\ORB.DAT"), 5u);
    EXPECT_FALSE(files.fileExists("C:\\ORB\\PW.ORB"));
    {
      // The end of the inner object must not throw away what the outer one remembers, as the
      // checks after it show.
      const auto inner = files.rememberLookups();  // a reload within the start
    }
    // Written straight to the disk, past the file services, as another program would do it. The
    // size goes from 5 to 10 bytes.
    std::ofstream(orb / "ORB.DAT") << "the second";
    std::ofstream(orb / "pw.orb") << "x";
    // Still the start's own view: the disk is not asked again.
    EXPECT_EQ(files.fileSize("C:\\ORB\\ORB.DAT"), 5u);
    EXPECT_FALSE(files.fileExists("C:\\ORB\\PW.ORB"));
  }
  // Taken after the block, when the outer object is gone. While that one lived, a further call
  // would only have joined it.
  const auto next = files.rememberLookups();
  EXPECT_EQ(files.fileSize("C:\\ORB\\ORB.DAT"), 10u);
  EXPECT_EQ(files.readFile("C:\\ORB\\ORB.DAT"), "the second");
  EXPECT_TRUE(files.fileExists("C:\\ORB\\PW.ORB"));
}

// A folder read through for a missing name answers the later names in it
// as the disk would, whatever their case.
TEST_F(DosFilesTest, AFolderReadOnceStillMatchesNamesInAnyCase) {
  const fs::path orb = machine.drive('C') / "Orb";
  fs::create_directories(orb);
  std::ofstream(orb / "mIxed.tXt") << "mixed";
  std::ofstream(orb / "lower.dat") << "lower";
  const auto remembered = files.rememberLookups();
  // The miss comes first on purpose: no spelling matches, so the folder has to be read through,
  // and the checks below are answered from that reading.
  EXPECT_FALSE(files.fileExists("C:\\ORB\\MISSING.TXT"));
  EXPECT_EQ(files.hostPath("c:\\ORB\\Mixed.Txt"), orb / "mIxed.tXt");
  EXPECT_EQ(files.readFile("C:\\orb\\LOWER.DAT"), "lower");
  EXPECT_EQ(errorOf([&] { files.readFile("C:\\ORB\\OTHER.DAT"); }), err::FILE_NOT_FOUND);
  // A name that is not there resolves to capitals inside the folder as it is spelt on the disk.
  EXPECT_EQ(files.hostPath("C:\\ORB\\NEW.DAT"), orb / "NEW.DAT");
}

// The current directory at start: the working directory mapped back through
// the drives, whether the machine folder is named as it lies or through a
// link, and the deepest drive wins; a drive not ready is none.
TEST(DosFilesStart, TheWorkingDirectoryBecomesTheCurrentDirectory) {
  // mkdtemp replaces the six X in place, so this has to be a writable array and not a literal.
  char pattern[] = "/tmp/orbisel-start-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  // Resolved first, because the system reports the working directory without links, and the
  // temporary folder could itself be reached through one.
  const fs::path base = fs::canonical(pattern);
  const fs::path real = base / "machine";
  fs::create_directories(real / "C" / "ORB" / "SUB" / "DEEP");
  fs::create_directories(base / "home" / "DOCS");
  fs::create_directories(base / "home" / "OTHER" / "X");
  fs::create_directory_symlink(real, base / "link");
  fs::create_directory_symlink(base / "home", real / "D");
  fs::create_directory_symlink(base / "home", base / "homelink");
  // Reached through homelink, so two links have to be followed before the folder can be compared
  // with the working directory.
  fs::create_directory_symlink(base / "homelink" / "OTHER", real / "F");
  fs::create_directory_symlink(real / "C" / "ORB" / "SUB", real / "E");
  fs::create_directory_symlink(base / "gone", real / "G");  // a drive not ready
  struct Case {
    const char* what;
    fs::path machineFolder;
    fs::path workingDirectory;
    const char* current;
  };
  // The folder home/OTHER/X lies on two drives, as D:\OTHER\X and as F:\X. F starts deeper in the
  // tree and wins, just as E wins over C for DEEP. A place on no drive falls back to the root of
  // C.
  const Case cases[] = {
      {"inside drive C", real, real / "C" / "ORB", "C:\\ORB"},
      {"a drive's root", real, real / "C", "C:\\"},
      {"the machine named through a link", base / "link", real / "C" / "ORB", "C:\\ORB"},
      {"a drive that is a link", real, base / "home" / "DOCS", "D:\\DOCS"},
      {"a drive linked through another link", real, base / "home" / "OTHER" / "X", "F:\\X"},
      {"the deeper of two drives", real, real / "C" / "ORB" / "SUB" / "DEEP", "E:\\DEEP"},
      {"on no drive", real, base, "C:\\"},
  };
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow, and before the folder it points into is deleted.
  const fs::path before = fs::current_path();
  for (const Case& c : cases) {
    fs::current_path(c.workingDirectory);
    const auto machine = platform::Machine::withHardware(c.machineFolder, {});
    // Built after the change of directory, since the starting directory is worked out when the
    // object is created.
    const platform::DosFiles files(machine);
    EXPECT_EQ(files.currentDirectory(), c.current) << c.what;
  }
  fs::current_path(before);
  fs::remove_all(base);
}

TEST(ErrorTable, HostErrorsMapToRunTimeNumbers) {
  // Several host errors may share one number: a full disk and an exhausted quota both read as
  // DISK_FULL.
  const std::pair<int, int> cases[] = {
      {ENOENT, err::FILE_NOT_FOUND},   {ENOTDIR, err::PATH_NOT_FOUND},
      {EACCES, err::PATH_FILE_ACCESS_ERROR}, {EROFS, err::PERMISSION_DENIED},
      {ENOSPC, err::DISK_FULL},        {EDQUOT, err::DISK_FULL},
      {EMFILE, err::TOO_MANY_FILES},   {EIO, err::DEVICE_IO_ERROR},
      {ENOMEDIUM, err::DISK_NOT_READY}, {EEXIST, err::FILE_ALREADY_EXISTS},
      {EXDEV, err::RENAME_ACROSS_DISKS},
  };
  for (auto [host, dos] : cases) EXPECT_EQ(platform::errorFromErrno(host), dos) << host;
}

}  // namespace
