// The one writer of whole files and appends on the host. A replacement is
// written to a temporary made exclusively in the target's folder (an
// unpredictable name, never through a symlink), every write, flush and close
// is checked, and only then is it renamed over the target: a failure leaves
// the old file whole. An append writes all of its bytes or cuts the file
// back to its size before. Failures throw DosError naming dosName.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_faults.h"

namespace platform {

// Who may read and write the file.
enum class FileAccess {
  KEEP,     // a replaced file keeps its permissions, a new one gets the usual
  PROGRAM,  // as KEEP, but a new file may be run
  PRIVATE,  // the owner's alone
};

// How far a whole-file write goes before it counts as done. The user's data
// is flushed to the disk; the machine's working files, rewritten at every
// launch, only need to be whole after a crash of the program.
enum class Durability { FLUSHED, WORKING_FILE };

class FileReplacement {
 public:
  // Removes what killed replacements of the target left behind, then makes
  // the temporary.
  FileReplacement(std::filesystem::path target, std::string dosName, FileAccess access,
                  const FileFaults* faults, Durability durability = Durability::FLUSHED);
  ~FileReplacement();  // without commit: the temporary goes, the target stays
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void append(std::string_view bytes);
  // Flushes to the disk (a working file skips it), closes and renames over
  // the target.
  void commit();

 private:
  [[noreturn]] void fail(int hostError);
  const FileFault* fault(FileFault::Step step) const;

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string dosName_;
  const FileFaults* faults_;
  Durability durability_;
  int fd_ = -1;
  std::size_t written_ = 0;
};

void replaceFile(const std::filesystem::path& target, const std::string& dosName,
                 std::string_view bytes, FileAccess access, const FileFaults* faults,
                 Durability durability = Durability::FLUSHED);

// Appends to the file, creating it when missing.
void appendWholly(const std::filesystem::path& target, const std::string& dosName,
                  std::string_view bytes, FileAccess access, const FileFaults* faults);

// Whether a folder entry is a replacement being written (listings skip it).
bool isReplacementTemporary(std::string_view fileName);

}  // namespace platform
