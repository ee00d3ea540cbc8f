// The texts the launch writes: the run batch file orbrun.bat and the lines
// of the day's usage log.
#pragma once

#include <string>

#include "core/shell_state.h"
#include "platform/devices.h"

namespace orb {

constexpr const char* RUN_BATCH_NAME = "orbrun.bat";

// orbrun.bat whole: lines ended by CR LF, the last ("orb") without one.
std::string runBatchText(const LaunchRequest& request, const ShellSettings& settings);

// The usage log of a day: MM-DD-YY.log.
std::string usageLogName(const platform::DateTime& now);
// The four lines one launch appends.
std::string usageLogEntry(const std::string& loggedTitle, const std::string& remark,
                          const platform::DateTime& now);

// The request of a main-menu position: the execution text without a final
// "+", which asks for a pause instead.
LaunchRequest requestForPosition(const MenuPosition& position);
LaunchRequest requestForEntry(const SubmenuItem& item, const MenuPosition& parent);

}  // namespace orb
