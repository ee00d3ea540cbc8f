/*
 * Works out what is said of a drive from the host folder behind it. Both public functions get that
 * folder through rootOf, whose error for a drive that is not ready they let pass. The serial
 * number is hashed from the folder's path on each call, so nothing has to be stored.
 */
#include "platform/interpreter/commands/volume.h"

#include <sys/statvfs.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace platform::interpreter::commands {
namespace {

fs::path rootOf(const DosFiles& files, char drive) {
  return files.hostPath(std::string{drive, ':', '\\'});
}

}  // namespace

std::string volumeText(const DosFiles& files, char drive) {
  const fs::path root = rootOf(files, drive);
  std::error_code ec;
  const std::string name = fs::weakly_canonical(root, ec).string();
  // FNV-1a of the folder's name: the same drive keeps its number.
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  char serial[16];
  std::snprintf(serial, sizeof serial, "%04X-%04X", static_cast<unsigned>(hash >> 16),
                static_cast<unsigned>(hash & 0xFFFFu));
  return std::string(" Volume in drive ") + drive + " has no label\n Volume Serial Number is " +
         serial + "\n";
}

std::uintmax_t bytesFree(const DosFiles& files, char drive) {
  struct statvfs st {};
  // A failed query gives 0, which callers cannot tell from a full disk.
  if (::statvfs(rootOf(files, drive).c_str(), &st) != 0) return 0;
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace platform::interpreter::commands
