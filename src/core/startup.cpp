#include "core/startup.h"

#include <optional>
#include <string>

#include "core/main_data_file.h"
#include "core/password_file.h"
#include "platform/bios.h"
#include "platform/dos_error.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

constexpr const char* PROGRAM_FILE = "orb.exe";
constexpr std::size_t TRAILER_LENGTH = 67;
constexpr const char* TITLE = "   THE ORBISEL";
constexpr int TITLE_ATTRIBUTE = 31;  // bright white on blue
constexpr int MONITOR_MESSAGE_HOLD_MS = 1000;
constexpr const char* COPYRIGHT =
    "Copyright (C) 1988-1991 The Orbisel Team. All rights reserved.";

void brightWhiteOnBlue(platform::Console& console) { console.color(15, 1); }

void writeAt(platform::Console& console, int row, int column, std::string_view text) {
  console.locate(row, column);
  console.print(text);
}

// The end of the program after a message: any key, then the screen goes back.
Next endAfterKey(Shell& shell) {
  shell.pc.keyboard.read();
  removeScreenService(shell);
  return Next::to(Place::END);
}

// The directory the installer stamped into the last 67 bytes of the program
// file, blanks left out. Only those bytes are read.
std::string installedDirectory(platform::Pc& pc) {
  // A missing program file holds no trailer, like one that is too short. It
  // gets the trap's general message: a file-not-found would resume at the
  // reload of ORB.DAT, which cannot succeed without the Orbisel directory.
  if (!pc.files.fileExists(PROGRAM_FILE))
    throw platform::DosError(platform::err::INPUT_PAST_END, PROGRAM_FILE);
  const std::uintmax_t size = pc.files.fileSize(PROGRAM_FILE);
  if (size < TRAILER_LENGTH) throw platform::DosError(platform::err::INPUT_PAST_END, PROGRAM_FILE);
  const std::string trailer = pc.files.readBytes(PROGRAM_FILE, size - TRAILER_LENGTH, TRAILER_LENGTH);
  std::string directory;
  for (char c : trailer)
    if (c != ' ') directory += c;
  return directory;
}

// MM-DD-YY.log from the date MM-DD-YYYY.
std::string usageLogName(const platform::DateTime& now) {
  const std::string date = now.dosDate();
  return date.substr(0, 6) + date.substr(8, 2) + ".log";
}

// The last line of a file that is not blank: read from the end, a little
// more each time until a line end comes before it, so a long day's log
// costs no more than a short one.
std::string lastLineOf(platform::Pc& pc, const std::string& name) {
  const std::uintmax_t size = pc.files.fileSize(name);
  auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  for (std::uintmax_t chunk = 256;; chunk *= 4) {
    const std::uintmax_t from = size > chunk ? size - chunk : 0;
    std::string tail = pc.files.readBytes(name, from, static_cast<std::size_t>(size - from));
    std::size_t end = tail.size();
    while (end > 0 && blank(tail[end - 1])) --end;
    const std::size_t lineEnd = tail.find_last_of("\r\n", end == 0 ? 0 : end - 1);
    if (lineEnd != std::string::npos && end > 0) return tail.substr(lineEnd + 1, end - lineEnd - 1);
    if (from == 0) return tail.substr(0, end);
  }
}

}  // namespace

std::string lastLogItem(const std::string& content, const std::string& fileName) {
  CommaReader reader(content, fileName, CommaReader::OpenQuote::ENDS_AT_LINE_END);
  std::string last;
  while (!reader.atEnd()) last = reader.readText();
  return last;
}

namespace {

// The program the shell started last has ended: its "Begun" line gets its
// "Ended" line. A log of another day is not touched, none is created.
void closeUsageLogEntry(Shell& shell) {
  const platform::DateTime now = shell.pc.clock.now();
  const std::string log = usageLogName(now);
  if (findFileOnPath(shell.pc, log) != FOUND) return;
  const std::string name = dataFile(shell.settings, log);
  // The last item of the log is the last item of its last line.
  if (lastLogItem(lastLineOf(shell.pc, name), name).starts_with("Begun"))
    shell.pc.files.appendFile(name, "Ended on " + now.dosDate() + " at " + now.dosTime() + "\r\n");
}

// The display mode number from the stored display type; nullopt for a type
// the shell does not know.
std::optional<int> displayModeOf(const std::string& displayType, int biosMode) {
  if (displayType == "DFT") return biosMode;
  if (displayType == "CGA" || displayType == "EGA") return 2;
  if (displayType == "MDA" || displayType == "HGC" || displayType == "B&W") return 3;
  return std::nullopt;
}

void detectMouse(Shell& shell) {
  platform::MouseDriver& mouse = shell.pc.mouse;
  if (!mouse.installed()) {
    shell.mousePresent = false;
    shell.settings.mouseType = "NOT INSTALLED";
    return;
  }
  const int buttons = mouse.reset();
  shell.settings.mouseType = buttons == 2 ? "MICROSOFT" : buttons == 3 ? "MOUSE SYSTEMS" : "?????";
  // A software cursor: character 30, bright white on black.
  mouse.setTextCursor(0x0000, 0x0F1E);
  shell.mousePresent = true;
}

}  // namespace

Next startUp(Shell& shell) {
  platform::Pc& pc = shell.pc;
  // The start looks at each of its files once, and again after it writes.
  const auto remembered = pc.files.rememberLookups();
  installScreenService(shell);

  brightWhiteOnBlue(pc.console);
  pc.console.cls();
  writeLargeText(pc, 0, 10, 5, platform::Colors::fromAttribute(TITLE_ATTRIBUTE), TITLE);
  writeAt(pc.console, 23, 5, COPYRIGHT);
  pc.console.newline();

  shell.unsavedChanges = false;
  shell.dosVersion = dosVersion(pc);

  std::string directory = installedDirectory(pc);
  if (directory.size() < 2 || directory[1] != ':') {
    pc.console.cls();
    writeAt(pc.console, 12, 2, "You have to install the Orbisel first with ORBINST.EXE");
    return endAfterKey(shell);
  }
  // Runs from where it is installed until ORB.DAT says more.
  shell.settings.runDirectory = directory;
  // A drive's root is held without its backslash until ORB.DAT says more.
  directory = dataDirectoryOf(directory);
  shell.settings.installDirectory = directory;
  shell.settings.dataDirectory = directory;

  loadPasswordFile(shell);
  closeUsageLogEntry(shell);
  return reloadDataFile(shell);
}

Next dataFileMissing(Shell& shell) {
  platform::Console& console = shell.pc.console;
  brightWhiteOnBlue(console);
  console.cls();
  writeAt(console, 12, 3, "Data file ORB.DAT not found.");
  writeAt(console, 14, 3, "Check the Orbisel Directory. Or run Install again, please.");
  writeAt(console, 16, 3, "Any key to terminate.");
  return endAfterKey(shell);
}

Next reloadDataFile(Shell& shell) {
  platform::Pc& pc = shell.pc;
  const auto remembered = pc.files.rememberLookups();
  platform::Console& console = pc.console;
  if (!loadMainDataFile(shell)) return dataFileMissing(shell);

  const int biosMode = platform::initialVideoMode(pc.hardware);
  if (biosMode == 1) {
    console.cls();
    console.print("Program will not run on 40X25 screens.");
    console.newline();
    removeScreenService(shell);
    return Next::to(Place::END);
  }
  const std::optional<int> chosen = displayModeOf(shell.settings.displayType, biosMode);
  if (!chosen) {
    // Stays on the title screen until the main menu clears it, which would
    // come at once: the title is shown with it and held a moment.
    console.print("Problem with monitor identification. Check ORB.DAT.");
    console.newline();
    shell.pc.display.present();
    shell.pc.clock.sleepMs(MONITOR_MESSAGE_HOLD_MS);
  }
  const int mode = chosen.value_or(biosMode);
  shell.settings.activeColors =
      mode == 3 ? shell.settings.monoColors : shell.settings.colorColors;

  detectMouse(shell);
  return Next::to(Place::MAIN_MENU);
}

}  // namespace orb
