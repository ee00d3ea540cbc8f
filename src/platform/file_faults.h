// Faults a test machine arms against its file writes, as a failing disk
// would report them: a disk that fills after some bytes, a close or a flush
// that fails, a rename the drive refuses. The real machine arms none.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileFault {
  enum class Step { CREATE, WRITE, FLUSH, CLOSE, RENAME };
  Step step = Step::WRITE;
  int hostError = ENOSPC;
  // WRITE: what the disk takes of one file before it fails.
  std::size_t bytesTaken = 0;
  // The file it hits, by its name on the disk in any case; "" hits every file.
  std::string fileName;
};

class FileFaults {
 public:
  void arm(FileFault fault) { faults_.push_back(std::move(fault)); }
  void clear() { faults_.clear(); }
  // The first fault armed for this step of a write to fileName, or null.
  const FileFault* at(FileFault::Step step, std::string_view fileName) const;

 private:
  std::vector<FileFault> faults_;
};

}  // namespace platform
