#include "platform/file_faults.h"

#include <cctype>

namespace platform {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const FileFault* FileFaults::at(FileFault::Step step, std::string_view fileName) const {
  for (const FileFault& fault : faults_)
    if (fault.step == step && (fault.fileName.empty() || sameName(fault.fileName, fileName)))
      return &fault;
  return nullptr;
}

}  // namespace platform
