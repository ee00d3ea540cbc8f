/*
 * Searches in arming order, so an earlier nameless fault hides later ones of its step.
 */
#include "platform/file_faults.h"

#include "platform/dos_name.h"

namespace platform {

// The result points into faults_, so it must not be kept across arm or clear.
const FileFault* FileFaults::at(FileFault::Step step, std::string_view fileName) const {
  for (const FileFault& fault : faults_)
    if (fault.step == step && (fault.fileName.empty() || sameDosName(fault.fileName, fileName)))
      return &fault;
  return nullptr;
}

}  // namespace platform
