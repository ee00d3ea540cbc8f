/*
 * Tests the machine that programs run on: its hardware description, the keyboard buffer and
 * environment files that carry state from one program to the next, the text screen and its
 * colours, and the making of new machine folders. Tests that need files work in a temporary
 * folder, either the one of a ScriptedPc or a ScratchFolder, and don't depend on each other.
 * Several compare inode numbers, which tell a file that was left in place from one that was
 * replaced.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/bios.h"
#include "platform/dos_error.h"
#include "platform/dos_environment.h"
#include "platform/host/environment_file.h"
#include "platform/machine.h"
#include "platform/scripted/scripted_pc.h"

namespace fs = std::filesystem;

namespace {

TEST(HardwareDescription, EveryKeyHasADefaultAndIsRead) {
  platform::scripted::ScriptedPc machine;
  const fs::path conf = machine.folder / "machine.conf";
  // Read before this test writes the file, so these are the values used for keys that nobody set.
  auto defaults = platform::readHardwareDescription(conf);
  EXPECT_EQ(defaults.display, platform::DisplayAdapter::COLOR);
  EXPECT_EQ(defaults.mouseButtons, -1);
  EXPECT_EQ(defaults.dosMajor, 6);
  EXPECT_EQ(defaults.dosMinor, 22);
  std::ofstream(conf) << "# a mono PC\ndisplay = mono\nmouse = 3\ndos = 2.11\nprinter = none\nspeaker = off\n";
  auto hw = platform::readHardwareDescription(conf);
  EXPECT_EQ(hw.display, platform::DisplayAdapter::MONO);
  EXPECT_EQ(hw.mouseButtons, 3);
  EXPECT_EQ(hw.dosMajor, 2);
  // The part after the dot is a whole number and not a fraction: 2.11 has the minor version 11.
  EXPECT_EQ(hw.dosMinor, 11);
  EXPECT_EQ(hw.printer, "none");
  EXPECT_EQ(hw.speaker, platform::SpeakerKind::OFF);
  // A mono display starts in mode 3 as well.
  EXPECT_EQ(platform::initialVideoMode(hw), 3);
}

TEST(HardwareDescription, ABadLineIsOneClearError) {
  platform::scripted::ScriptedPc machine;
  const fs::path conf = machine.folder / "machine.conf";
  std::ofstream(conf) << "display = color\ndisplay = purple\n";
  try {
    platform::readHardwareDescription(conf);
    FAIL() << "accepted a bad display";
  } catch (const std::runtime_error& e) {
    // The message must name the file and the line, which is 2 here because the first display line
    // is valid.
    EXPECT_NE(std::string(e.what()).find("machine.conf:2"), std::string::npos) << e.what();
  }
}

// The version the machine reports, as the description writes it.
TEST(HardwareDescription, TheDosVersionIsMajorDotMinor) {
  struct Case {
    const char* value;
    // Where this is false, the two numbers below are not looked at.
    bool accepted;
    int major;
    int minor;
  };
  const Case cases[] = {
      {"6.22", true, 6, 22},  {"2.11", true, 2, 11},     {"7.0", true, 7, 0},
      {"5. 0", true, 5, 0},   {"6", false, 0, 0},        {"6.", false, 0, 0},
      {".22", false, 0, 0},   {"6,22", false, 0, 0},     {"0.5", false, 0, 0},
      {"6.100", false, 0, 0}, {"6.-1", false, 0, 0},     {"x.y", false, 0, 0},
      {"99999999999.1", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string content = std::string("# the DOS\n\ndos = ") + c.value + "\n";
    try {
      const auto hw = platform::parseHardwareDescription(content, "machine.conf");
      EXPECT_TRUE(c.accepted) << c.value;
      EXPECT_EQ(hw.dosMajor, c.major) << c.value;
      EXPECT_EQ(hw.dosMinor, c.minor) << c.value;
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.accepted) << c.value;
      EXPECT_NE(std::string(e.what()).find("machine.conf:3"), std::string::npos) << e.what();
    }
  }
}

// The buffer file is 36 bytes: anything else is no buffer at all.
TEST(KeyboardBuffer, AFileOfAnotherSizeReadsAsEmpty) {
  platform::scripted::ScriptedPc machine;
  const fs::path file = machine.folder / "KEYBUF.BIN";
  // Two bytes of head, two of tail and 32 of slots make the 36. Head and tail are stored low byte
  // first, so setting bytes 0 and 2 is enough for values below 256, and slot 0 is byte 4.
  std::string whole(36, '\0');
  whole[0] = 30;  // head
  whole[2] = 32;  // tail: one key waits
  whole[4] = 'x';
  // One byte short, one byte too long, and nothing at all.
  for (const std::string& bytes : {whole.substr(0, 35), whole + "y", std::string()}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_TRUE(platform::KeyboardBufferFile(file).read().empty()) << bytes.size();
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
  const auto image = platform::KeyboardBufferFile(file).read();
  EXPECT_EQ(image.tail - image.head, 2);
  EXPECT_EQ(image.slots[0], 'x');
}

TEST(KeyboardBuffer, WhatOneProgramTypesTheNextReads) {
  platform::scripted::ScriptedPc machine;
  platform::KeyboardBufferFile buffer(machine.folder / "KEYBUF.BIN");
  EXPECT_TRUE(buffer.read().empty());
  platform::KeyboardBufferImage image;
  image.slots[1] = 0x99;  // a scan code left from before
  const std::string command = "orbrun\r";
  image.head = 30;
  // Seven keys of two bytes each: 30 + 2 * 7 = 44.
  image.tail = 44;
  // Characters go into the even slots; the odd ones hold scan codes and keep what they had.
  for (std::size_t i = 0; i < command.size(); ++i) image.slots[2 * i] = static_cast<std::uint8_t>(command[i]);
  buffer.write(image);
  const auto keys = buffer.drain();
  ASSERT_EQ(keys.size(), 7u);
  std::string typed;
  for (auto k : keys) typed += static_cast<char>(k[0]);
  EXPECT_EQ(typed, command);
  // The leftover scan code comes back with the first key: drain hands on both bytes as stored.
  EXPECT_EQ(keys[0][1], 0x99);
  EXPECT_TRUE(buffer.drain().empty());  // taken once
}

// Uses EXPECT because ASSERT can't return from a function with a result; if stat fails, the zeroed
// struct makes the answer 0.
ino_t inodeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_ino;
}

// A new inode is a new file renamed over the old one.
TEST(KeyboardBuffer, DrainingMovesTheHeadInTheSameFile) {
  platform::scripted::ScriptedPc machine;
  const fs::path file = machine.folder / "KEYBUF.BIN";
  platform::KeyboardBufferFile buffer(file);
  platform::KeyboardBufferImage image;
  // Four bytes, so two keys wait.
  image.tail = static_cast<std::uint16_t>(image.head + 4);
  image.slots[0] = 'x';
  image.slots[2] = 'y';
  buffer.write(image);
  const ino_t written = inodeOf(file);
  EXPECT_EQ(buffer.drain().size(), 2u);
  // Draining may only change the contents. A file replaced by a new one would show another inode
  // here.
  EXPECT_EQ(inodeOf(file), written);
  EXPECT_EQ(fs::file_size(file), 36u);
  EXPECT_TRUE(buffer.read().empty());
}

TEST(KeyboardBuffer, AWriteThatCannotBeDoneIsAnError) {
  platform::scripted::ScriptedPc machine;
  platform::KeyboardBufferFile buffer(machine.folder / "NO-SUCH-FOLDER" / "KEYBUF.BIN");
  // The missing parent folder is not created, and the caller hears of it as a DosError.
  EXPECT_THROW(buffer.write(platform::KeyboardBufferImage{}), platform::DosError);
}

TEST(EnvironmentFile, AnEnvironmentAsTheFileHoldsItIsNotWrittenAgain) {
  platform::scripted::ScriptedPc machine;
  const fs::path file = machine.folder / platform::Machine::ENVIRONMENT_FILE;
  platform::DosEnvironment environment;
  environment.set("PATH", "C:\\ORB");
  platform::host::writeEnvironmentFile(machine.folder, environment);
  const ino_t first = inodeOf(file);
  platform::host::writeEnvironmentFile(machine.folder, environment);
  // Writing the same variables a second time leaves the file alone.
  EXPECT_EQ(inodeOf(file), first);
  environment.set("PATH", "C:\\ORB;C:\\DOS");
  platform::host::writeEnvironmentFile(machine.folder, environment);
  EXPECT_EQ(platform::host::readEnvironmentFile(machine.folder).get("PATH"), "C:\\ORB;C:\\DOS");
  // No temporary file may stay behind in the machine folder after a write.
  EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

// Names are matched without regard to case and stored in capitals. In the expected block COMSPEC
// takes 22 characters and a zero byte, PATH takes 11 and a zero byte, and one more zero byte ends
// the list: 23 + 12 + 1 = 36. The length is passed because the text contains zero bytes.
TEST(DosEnvironment, BlockHoldsEachEntryAndEndsWithAnEmptyOne) {
  platform::DosEnvironment env;
  env.set("path", "C:\\DOS;D:\\TOOLS");
  env.set("COMSPEC", "C:\\COMMAND.COM");
  env.set("Path", "C:\\ORB");
  EXPECT_EQ(env.get("PATH"), "C:\\ORB");
  // Set again, PATH moves to the end, as on DOS.
  EXPECT_EQ(env.block(), std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\ORB\0\0", 36));
  auto back = platform::DosEnvironment::fromBlock(env.block());
  // Reading a block back keeps the order of the entries as well as their values.
  EXPECT_EQ(back.entries(), env.entries());
  // Setting an empty value removes the variable.
  env.set("PATH", "");
  EXPECT_FALSE(env.get("PATH"));
}

TEST(Console, PrintWrapsAndANewLineOnTheLastRowScrolls) {
  platform::VideoMemory video;
  platform::Console console(video);
  console.locate(25, 78);
  // The three letters fill columns 78 to 80. Filling the last column doesn't scroll yet; that
  // waits for the next character, so c is still on row 25.
  console.print("abc");
  EXPECT_EQ(video.at(25, 80).ch, 'c');
  console.print("d");  // past column 80: the page scrolls
  // The scroll moved c up one row, and d went to the start of the freed row.
  EXPECT_EQ(video.at(24, 80).ch, 'c');
  EXPECT_EQ(video.at(25, 1).ch, 'd');
  video.write(0, 25, 79, "xyz", platform::Colors{});  // runs on no further than the page
  // x went to column 79 and y to column 80; z had no cell left and was dropped.
  EXPECT_EQ(video.at(25, 80).ch, 'y');
}

TEST(Colors, BrightBackgroundsAndBlinkingSurviveTogether) {
  // Background 8 is a bright one and must not be mistaken for blinking.
  const auto mono = platform::Colors::of(15, 8);
  EXPECT_EQ(mono.fore, 15);
  EXPECT_EQ(mono.back, 8);
  EXPECT_FALSE(mono.blink);
  // Adding 16 to the foreground asks for blinking, so 30 means colour 14 that blinks.
  const auto blinking = platform::Colors::of(14 + 16, 1);
  EXPECT_TRUE(blinking.blink);
  EXPECT_EQ(blinking.fore, 14);
  // 31 is 1 * 16 + 15: background 1 in the high half, foreground 15 in the low half.
  const auto fromByte = platform::Colors::fromAttribute(31);
  EXPECT_EQ(fromByte.fore, 15);
  EXPECT_EQ(fromByte.back, 1);
  // The top bit of the attribute byte is the one for blinking.
  EXPECT_TRUE(platform::Colors::fromAttribute(0x9F).blink);
}

// A scratch folder, removed with what it holds.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/orbisel-machine-XXXXXX";
    if (::mkdtemp(pattern)) path = pattern;
  }
  ~ScratchFolder() {
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

TEST(Machine, OnlyAMissingOrEmptyFolderIsMadeIntoAMachine) {
  ScratchFolder scratch;
  fs::create_directories(scratch.path / "empty");
  fs::create_directories(scratch.path / "used" / "C");
  std::ofstream(scratch.path / "file") << "x";
  // A link whose target doesn't exist. A check that follows links would call it missing, yet the
  // name is taken and can't become a machine.
  fs::create_directory_symlink(scratch.path / "nowhere", scratch.path / "dangling");
  const struct {
    const char* name;
    bool unmade;
  } cases[] = {{"missing", true}, {"empty", true}, {"used", false}, {"file", false}, {"dangling", false}};
  for (const auto& c : cases) EXPECT_EQ(platform::Machine::isUnmade(scratch.path / c.name), c.unmade) << c.name;
}

TEST(Machine, NewMachineHasAnEmptyDriveCAndTheInstallDiskAsA) {
  ScratchFolder scratch;
  fs::create_directories(scratch.path / "disk");
  // The parent folder "new" doesn't exist either, so create has to make the whole path.
  const auto machine = platform::Machine::create(scratch.path / "new" / "machine", scratch.path / "disk");
  EXPECT_TRUE(fs::is_directory(machine.folder() / "C"));
  EXPECT_TRUE(fs::is_empty(machine.folder() / "C"));
  ASSERT_TRUE(fs::is_symlink(machine.folder() / "A"));
  // The link must hold the path of the disk as given; the disk's files are not copied.
  EXPECT_EQ(fs::read_symlink(machine.folder() / "A"), scratch.path / "disk");
  EXPECT_FALSE(platform::Machine::isUnmade(machine.folder()));

  const auto bare = platform::Machine::create(scratch.path / "bare", scratch.path / "no-disk");
  EXPECT_TRUE(fs::is_directory(bare.folder() / "C"));
  // symlink_status looks at the link itself. A plain exists would follow it and miss a link A that
  // points to the absent disk.
  EXPECT_FALSE(fs::exists(fs::symlink_status(bare.folder() / "A")));
}

TEST(Machine, AFolderThatCannotBeMadeIsNamedInTheError) {
  ScratchFolder scratch;
  std::ofstream(scratch.path / "file") << "x";
  try {
    // "file" is a regular file, so no folder can be made below it.
    platform::Machine::create(scratch.path / "file" / "machine");
    FAIL() << "made a machine inside a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((scratch.path / "file").string()), std::string::npos) << e.what();
  }
}

TEST(Machine, InstallDiskBesideTheBuildOrUnderShareOnceInstalled) {
  ScratchFolder scratch;
  const fs::path build = scratch.path / "build";
  const fs::path prefix = scratch.path / "usr";
  fs::create_directories(build / "disk");
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "orbisel" / "disk");
  fs::create_directories(scratch.path / "bare" / "bin");
  // The program itself is not there in any of these places: only the folder part of its path is
  // used. The disk folder beside it is found here, and ../share/orbisel/disk in the next line.
  EXPECT_EQ(platform::findInstallDisk(build / "dosrun"), build / "disk");
  EXPECT_EQ(platform::findInstallDisk(prefix / "bin" / "dosrun"), prefix / "share" / "orbisel" / "disk");
  // With neither folder present the answer is an empty path and not an error.
  EXPECT_EQ(platform::findInstallDisk(scratch.path / "bare" / "bin" / "dosrun"), fs::path());
}

}  // namespace
