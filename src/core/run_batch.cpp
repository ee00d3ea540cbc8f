/*
 * Builds the text of the batch file that runs a chosen program and then starts the shell again,
 * and the name and entry of the day's usage log. Main-menu positions and submenu entries both
 * become a LaunchRequest first, from which the batch text is made. These functions only return
 * values; they write no files themselves.
 */
#include "core/run_batch.h"

namespace orb {
namespace {

constexpr const char* CRLF = "\r\n";

// The empty test comes first because back() needs a character. One plus sign at most is removed:
// "GAME+" gives "GAME" with a pause, "GAME++" gives "GAME+".
void splitPause(const std::string& execution, std::string& command, bool& pause) {
  pause = !execution.empty() && execution.back() == '+';
  command = pause ? execution.substr(0, execution.size() - 1) : execution;
}

}  // namespace

std::string runBatchText(const LaunchRequest& request, const ShellSettings& settings) {
  std::string out;
  auto line = [&](const std::string& text) { out += text + CRLF; };
  line("echo off");
  if (settings.displayType == "HGC") line("mode mono");
  line("cls");
  const char drive = request.directory.empty() ? '\0' : request.directory[0];
  if (drive == 'A' || drive == 'a') {
    line("echo Please insert disk for " + request.programName + " in drive A:");
    line("pause");
  } else if (drive == 'B' || drive == 'b') {
    line("echo Please insert disk for " + request.programName + " in Drive B:");
    line("pause");
  }
  // The drive is changed as well as the directory, since the DOS cd command alone does not leave
  // the current drive.
  line(request.directory.substr(0, 2));
  line("cd " + request.directory);
  line(request.command);
  if (request.pause) line("pause");
  line("cls");
  line("echo Loading Orbisel ...");
  line(settings.runDirectory.substr(0, 2));
  line("cd " + settings.runDirectory);
  out += "orb";
  return out;
}

std::string usageLogName(const platform::DateTime& now) {
  const std::string date = now.dosDate();
  // The date 03-07-1991 gives 03-07-91.log.
  return date.substr(0, 6) + date.substr(date.size() - 2) + ".log";
}

std::string usageLogEntry(const std::string& loggedTitle, const std::string& remark,
                          const platform::DateTime& now) {
  // The "Begun" line must stay last: the next start-up adds its "Ended" line only when the log's
  // last item starts with that word.
  return std::string(CRLF) + "Program: " + loggedTitle + CRLF + "Remark: " +
         (remark.empty() ? "Nothing Specified" : remark) + CRLF + "Begun on " + now.dosDate() +
         " at " + now.dosTime() + CRLF;
}

namespace {

LaunchRequest request(const std::string& name, const std::string& directory,
                      const std::string& execution, const MenuPosition& logged) {
  LaunchRequest r;
  r.programName = name;
  r.directory = directory;
  splitPause(execution, r.command, r.pause);
  r.loggedTitle = logged.title;
  r.protectionMark = logged.protectionMark;
  return r;
}

}  // namespace

LaunchRequest requestForPosition(const MenuPosition& position) {
  return request(position.title, position.directory, position.execution, position);
}

// A submenu entry runs under its own name, but its logged title and protection mark are those of
// the parent position.
LaunchRequest requestForEntry(const SubmenuItem& item, const MenuPosition& parent) {
  return request(item.name, item.directory, item.execution, parent);
}

}  // namespace orb
