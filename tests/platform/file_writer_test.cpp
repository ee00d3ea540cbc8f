/*
 * Injects faults into single steps of a file write and checks what is left on the disk afterwards.
 * A whole write goes to a temporary beside the target and takes its place at the rename, so a
 * fault before that leaves the old file as it was. An append works on the file itself and is cut
 * back to its former size when it fails. A fault is armed after the old content is in place, and
 * cleared before the next ordinary write. Other tests cover leftovers of a killed save, planted
 * links, permission bits and the keyboard buffer file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/bios.h"
#include "platform/dos_error.h"
#include "platform/scripted/scripted_pc.h"
#include "support/error_of.h"

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::FileFault;
using platform::scripted::ScriptedPc;
using Step = platform::FileFault::Step;
namespace err = platform::err;

namespace {

using testsupport::errorOf;

class FileWriterTest : public ::testing::Test {
 protected:
  ScriptedPc machine;
  platform::DosFiles& files = *machine.files;

  // Looks only at the root of drive C, where these tests write. The folder is listed in no fixed
  // order, so compare the result with at most one name.
  std::vector<std::string> temporaries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(machine.drive('C')))
      if (e.path().filename().string().starts_with(".~")) names.push_back(e.path().filename());
    return names;
  }
  // Asks the host directly and keeps the nine permission bits, which leaves the file type out of
  // the comparison.
  mode_t mode(const std::string& dosPath) {
    struct stat st {};
    EXPECT_EQ(::stat(files.hostPath(dosPath).c_str(), &st), 0);
    return st.st_mode & 0777;
  }
};

// Every way a replacement can fail on the way leaves the old file whole and
// no temporary behind, with the error the trap shows.
TEST_F(FileWriterTest, EveryFaultOfAReplacementLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    FileFault fault;
    int code;
  };
  // A fault names the step, the host error, how many bytes still go through before it strikes, and
  // the file it applies to, where an empty name means any file. With 7 bytes let through, the
  // temporary already holds the start of the new text when the disk fills.
  const Case cases[] = {
      {"disk full before anything", {Step::WRITE, ENOSPC, 0, ""}, err::DISK_FULL},
      {"disk full half-way", {Step::WRITE, ENOSPC, 7, "ORB.DAT"}, err::DISK_FULL},
      {"media error while writing", {Step::WRITE, EIO, 3, ""}, err::DEVICE_IO_ERROR},
      {"temporary refused", {Step::CREATE, EROFS, 0, ""}, err::PERMISSION_DENIED},
      {"flush fails", {Step::FLUSH, EIO, 0, ""}, err::DEVICE_IO_ERROR},
      {"close fails", {Step::CLOSE, ENOSPC, 0, ""}, err::DISK_FULL},
      {"drive gone at the rename", {Step::RENAME, ENODEV, 0, ""}, err::DISK_NOT_READY},
  };
  for (const auto& c : cases) {
    // Written anew in each round, which also shows that the fault before it did not block the file
    // for later saves.
    files.writeFile("C:\\ORB.DAT", "the old content, all of it");
    machine.faults.arm(c.fault);
    EXPECT_EQ(errorOf([&] { files.writeFile("C:\\ORB.DAT", "a new content, longer than the old"); }),
              c.code)
        << c.what;
    machine.faults.clear();
    EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "the old content, all of it") << c.what;
    EXPECT_TRUE(temporaries().empty()) << c.what;
  }
}

TEST_F(FileWriterTest, AFaultOnAnotherFileLeavesThisOneAlone) {
  machine.faults.arm({Step::WRITE, ENOSPC, 0, "OTHER.DAT"});
  files.writeFile("C:\\orb.dat", "written");
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "written");
  // The armed fault is still waiting, since the write to ORB.DAT did not use it up. It matches
  // OTHER.DAT although the path is given in small letters.
  EXPECT_EQ(errorOf([&] { files.writeFile("C:\\other.dat", "x"); }), err::DISK_FULL);
}

TEST_F(FileWriterTest, AReplacementInPartsReplacesOnlyAtCommit) {
  files.writeFile("C:\\ORB.EXE", "old program");
  {
    // The block sets the lifetime: a replacement that reaches its end without commit removes its
    // own temporary.
    auto copy = files.startReplacement("C:\\ORB.EXE");
    copy->append("new ");
    copy->append("program");
    EXPECT_EQ(files.readFile("C:\\ORB.EXE"), "old program");
    // The new parts are on the disk by now, but under the temporary's name, so a reader of ORB.EXE
    // still gets the old program.
    EXPECT_EQ(temporaries().size(), 1u);
    copy->commit();
  }
  EXPECT_EQ(files.readFile("C:\\ORB.EXE"), "new program");
  {
    // Abandoned half-way: the temporary goes, the program stays.
    auto copy = files.startReplacement("C:\\ORB.EXE");
    copy->append("cut-off");
  }
  EXPECT_EQ(files.readFile("C:\\ORB.EXE"), "new program");
  EXPECT_TRUE(temporaries().empty());
}

TEST_F(FileWriterTest, APlantedSymlinkIsNeverWrittenThrough) {
  // Lies outside the drive's folder, so only a write that follows one of the links could change
  // it.
  const fs::path victim = machine.folder / "victim.txt";
  std::ofstream(victim) << "precious";
  // Links at the names older builds used, and at a killed save's name.
  for (const char* name : {".~ORB.DAT.1234", ".~ORB.DAT.AAAAAAAAAA", "ORB.DAT.new"})
    fs::create_symlink(victim, machine.drive('C') / name);
  files.writeFile("C:\\ORB.DAT", "the save");
  std::ifstream in(victim);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "precious");
  EXPECT_EQ(files.readFile("C:\\ORB.DAT"), "the save");
  // The save must also end as a regular file of its own, not as one of the links renamed into
  // place.
  EXPECT_FALSE(fs::is_symlink(files.hostPath("C:\\ORB.DAT")));
}

TEST_F(FileWriterTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  std::ofstream(machine.drive('C') / ".~ORB.DAT.K1LLEDSAVE") << "half a save";
  std::ofstream(machine.drive('C') / ".~OTHER.DAT.K1LLEDSAVE") << "another file's";
  files.writeFile("C:\\ORB.DAT", "whole");
  // Leftovers are matched by the name of the file being saved. That of OTHER.DAT stays, because
  // only a save of OTHER.DAT may clear it.
  EXPECT_EQ(temporaries(), std::vector<std::string>{".~OTHER.DAT.K1LLEDSAVE"});
}

TEST_F(FileWriterTest, PrivateFilesAreTheOwnersAlone) {
  files.writeFile("C:\\PW.ORB", "secret", FileAccess::PRIVATE);
  EXPECT_EQ(mode("C:\\PW.ORB"), 0600u);
  // An older file open to others is closed by the next write.
  ::chmod(files.hostPath("C:\\PW.ORB").c_str(), 0644);
  // The file already exists and is readable by others. PRIVATE has to narrow it again and not take
  // over the mode it finds.
  files.writeFile("C:\\PW.ORB", "secret", FileAccess::PRIVATE);
  EXPECT_EQ(mode("C:\\PW.ORB"), 0600u);

  files.appendFile("C:\\PWLOG.ORB", "line\r\n", FileAccess::PRIVATE);
  EXPECT_EQ(mode("C:\\PWLOG.ORB"), 0600u);
  ::chmod(files.hostPath("C:\\PWLOG.ORB").c_str(), 0666);
  // An append keeps the existing file, so its mode has to be tightened in place. The content shows
  // that both lines survived.
  files.appendFile("C:\\PWLOG.ORB", "line\r\n", FileAccess::PRIVATE);
  EXPECT_EQ(mode("C:\\PWLOG.ORB"), 0600u);
  EXPECT_EQ(files.readFile("C:\\PWLOG.ORB"), "line\r\nline\r\n");

  // Other files keep what they had.
  files.writeFile("C:\\NOTES.TXT", "x");
  ::chmod(files.hostPath("C:\\NOTES.TXT").c_str(), 0640);
  // Without PRIVATE the new file takes over the mode of the one it replaces, here 0640, not the
  // default for new files.
  files.writeFile("C:\\NOTES.TXT", "y");
  EXPECT_EQ(mode("C:\\NOTES.TXT"), 0640u);
}

TEST_F(FileWriterTest, AFailedAppendCutsTheFileBackToItsSize) {
  struct Case {
    const char* what;
    FileFault fault;
    int code;
  };
  // In the first case five bytes of the new line reach the log before the disk fills, and they
  // have to be cut off again. In the last one the whole line is written and only the close fails,
  // yet it goes too.
  const Case cases[] = {
      {"disk full after some bytes", {Step::WRITE, ENOSPC, 5, ""}, err::DISK_FULL},
      {"disk full at once", {Step::WRITE, ENOSPC, 0, ""}, err::DISK_FULL},
      {"close fails", {Step::CLOSE, EIO, 0, ""}, err::DEVICE_IO_ERROR},
  };
  for (const auto& c : cases) {
    files.writeFile("C:\\03-15-88.LOG", "Begun on 03-15-1988 at 14:02:09\r\n");
    machine.faults.arm(c.fault);
    EXPECT_EQ(errorOf([&] { files.appendFile("C:\\03-15-88.LOG", "Ended on 03-15-1988\r\n"); }), c.code)
        << c.what;
    machine.faults.clear();
    EXPECT_EQ(files.readFile("C:\\03-15-88.LOG"), "Begun on 03-15-1988 at 14:02:09\r\n") << c.what;
  }
  // A log the failed append would have created is not left empty.
  machine.faults.arm({Step::WRITE, ENOSPC, 3, ""});
  // There is no former size to return to here, so the file itself is removed along with its three
  // bytes.
  EXPECT_EQ(errorOf([&] { files.appendFile("C:\\NEW.LOG", "a whole line\r\n"); }), err::DISK_FULL);
  EXPECT_FALSE(files.fileExists("C:\\NEW.LOG"));
}

TEST_F(FileWriterTest, AFailedTypeAheadWriteIsReportedAndLeavesTheBuffer) {
  platform::KeyboardBufferImage image;
  // One key takes a slot of two bytes, so a tail two past the head means one waiting key. Equal
  // head and tail would mean an empty buffer.
  image.tail = static_cast<std::uint16_t>(image.head + 2);
  image.slots[0] = 'x';
  machine.keyboardBuffer->write(image);
  machine.faults.arm({Step::WRITE, ENOSPC, 4, "KEYBUF.BIN"});
  platform::KeyboardBufferImage other;
  std::string name;
  // errorOf also hands back the file name carried by the error, which must be the buffer's own
  // file.
  EXPECT_EQ(errorOf([&] { machine.keyboardBuffer->write(other); }, &name), err::DISK_FULL);
  EXPECT_EQ(name, "KEYBUF.BIN");
  machine.faults.clear();
  // Both the key and the pointers have to survive: the image that failed to be written was empty,
  // and a half-written one could have lost the waiting key.
  EXPECT_EQ(machine.keyboardBuffer->read().slots[0], 'x');
  EXPECT_FALSE(machine.keyboardBuffer->read().empty());
}

}  // namespace
