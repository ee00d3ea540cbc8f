#include "platform/interpreter/type_ahead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/scripted/scripted_pc.h"

namespace fs = std::filesystem;

namespace platform::interpreter {
namespace {

ino_t inodeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_ino;
}

// The interpreter takes what the shell typed without a new copy of the file:
// a new inode would be a second rename in every run cycle.
TEST(TypeAhead, TakingKeysMovesTheHeadInTheSameFile) {
  scripted::ScriptedPc machine;
  const fs::path file = machine.folder / "KEYBUF.BIN";
  KeyboardBufferFile buffer(file);
  KeyboardBufferImage image;
  const std::string typed = "dir\rver\r";
  image.tail = static_cast<std::uint16_t>(image.head + 2 * typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) image.slots[2 * i] = static_cast<std::uint8_t>(typed[i]);
  buffer.write(image);
  const ino_t written = inodeOf(file);
  const TypeAhead typeAhead(buffer);
  EXPECT_EQ(typeAhead.takeLine()->text, "dir");
  EXPECT_EQ(inodeOf(file), written);
  EXPECT_EQ(typeAhead.takeKey(), 'v');
  EXPECT_EQ(typeAhead.takeLine()->text, "er");
  EXPECT_TRUE(buffer.read().empty());
  EXPECT_EQ(inodeOf(file), written);
  EXPECT_FALSE(typeAhead.takeLine());
}

}  // namespace
}  // namespace platform::interpreter
