// VER, VOL, TIME and DATE. The machine's clock is the host's: TIME and DATE
// show it, and refuse to set it.
#include <chrono>
#include <cstdio>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/commands/volume.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter::commands {
namespace {

constexpr const char* TIME_NOT_SET = "The time of this machine cannot be set";
constexpr const char* DATE_NOT_SET = "The date of this machine cannot be set";
// Sunday has to come first, because dateText uses the weekday number of std::chrono, which is 0
// for Sunday, as the index.
constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string timeText(const DateTime& t) {
  // Hours 0 and 12 both show as 12 and differ only in the letter at the end; 13 shows as 1 with p.
  const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char text[32];
  // Milliseconds are cut to hundredths, not rounded: 987 shows as 98.
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d%c", hour, t.minute, t.second,
                t.millisecond / 10, t.hour < 12 ? 'a' : 'p');
  return text;
}

std::string dateText(const DateTime& t) {
  const std::chrono::year_month_day day{std::chrono::year(t.year),
                                        std::chrono::month(static_cast<unsigned>(t.month)),
                                        std::chrono::day(static_cast<unsigned>(t.day))};
  // A weekday can only be taken from a count of days, so the calendar date is converted to
  // sys_days first.
  const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(day)).c_encoding();
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", WEEKDAYS[weekday % 7], t.month, t.day,
                t.year);
  return text;
}

// Shows the value; a new one, typed after the question or given, is refused.
void showAndRefuse(Interpreter& in, std::string_view tail, const std::string& current,
                   const char* question, const char* refusal) {
  // A value given on the command line is refused at once, without showing the current one or
  // asking.
  if (!trim(tail).empty()) {
    in.writeLine(refusal);
    return;
  }
  in.writeLine(current);
  in.write(question);
  const auto typed = in.readLine();
  // The input ended without a line, so the line break that Enter would have given is written here.
  // An empty line, by contrast, ends the command without a message.
  if (!typed) {
    in.write("\n");
    return;
  }
  if (!trim(*typed).empty()) in.writeLine(refusal);
}

}  // namespace

void ver(Interpreter& in, std::string_view) {
  const HardwareDescription& hardware = in.machine().hardware();
  char text[48];
  // The minor number always has two digits: 3 and 30 give 3.30, 3 and 1 give 3.01.
  std::snprintf(text, sizeof text, "\nDOS Version %d.%02d", hardware.dosMajor, hardware.dosMinor);
  in.writeLine(text);
}

void vol(Interpreter& in, std::string_view tail) {
  const std::string name = trim(tail);
  char drive = in.files().currentDrive();
  if (!name.empty()) {
    if (name.size() != 2 || name[1] != ':') {
      in.writeLine(message::INVALID_DRIVE);
      return;
    }
    drive = upper(name)[0];
  }
  // This must come before volumeText, so that an unknown drive gets a message. A drive that exists
  // but is not ready still makes volumeText throw, and that error goes to the caller.
  if (!in.files().driveExists(drive)) {
    in.writeLine(message::INVALID_DRIVE);
    return;
  }
  in.write("\n" + volumeText(in.files(), drive));
}

void time(Interpreter& in, std::string_view tail) {
  // The text is made before the question is asked, so it shows the time at which the command
  // started, however long the answer takes.
  showAndRefuse(in, tail, "Current time is " + timeText(in.clock().now()), "Enter new time: ",
                TIME_NOT_SET);
}

void date(Interpreter& in, std::string_view tail) {
  showAndRefuse(in, tail, "Current date is " + dateText(in.clock().now()),
                "Enter new date (mm-dd-yy): ", DATE_NOT_SET);
}

}  // namespace platform::interpreter::commands
