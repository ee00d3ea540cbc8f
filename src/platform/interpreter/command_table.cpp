#include "platform/interpreter/command_table.h"

#include <array>

#include "platform/dos_error.h"
#include "platform/interpreter/interpreter.h"

namespace platform::interpreter {
namespace {

constexpr std::uint8_t CTRL_C = 3;

std::string_view dropLeading(std::string_view text, std::string_view characters) {
  while (!text.empty() && characters.find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  return text;
}

std::string unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

void echoCommand(Interpreter& in, std::string_view tail) {
  if (tail.empty() || (isBlank(tail.front()) && trim(tail).empty())) {
    in.writeLine(in.echo() ? "ECHO is on" : "ECHO is off");
    return;
  }
  const char delimiter = tail.front();
  const std::string_view text = tail.substr(1);
  if (delimiter != '.') {
    const std::string word = upper(trim(text));
    if (word == "ON" || word == "OFF") {
      in.setEcho(word == "ON");
      return;
    }
  }
  in.writeLine(text);
}

void clsCommand(Interpreter& in, std::string_view) { in.clearScreen(); }

void pauseCommand(Interpreter& in, std::string_view) {
  in.io().write(message::PRESS_ANY_KEY);
  const auto key = in.readKey();
  in.io().write("\n");
  if (key != CTRL_C) return;
  in.io().write("^C\n");
  for (;;) {
    in.io().write(message::TERMINATE_BATCH);
    const auto answer = in.readKey();
    if (!answer) {
      in.io().write("\n");
      return;
    }
    const char letter = static_cast<char>(*answer & ~0x20);
    if (letter == 'Y' || letter == 'N') {
      in.io().write(std::string(1, letter) + "\n");
      if (letter == 'Y') in.endBatchFiles();
      return;
    }
    in.io().write("\n");
  }
}

void remCommand(Interpreter&, std::string_view) {}

void cdCommand(Interpreter& in, std::string_view tail) {
  const std::string target = unquoted(trim(tail));
  DosFiles& files = in.files();
  if (target.empty()) {
    in.writeLine(files.currentDirectory());
    return;
  }
  DosFiles::DosPath path;
  try {
    path = files.absolute(target);
  } catch (const DosError&) {
    in.writeLine(message::INVALID_DIRECTORY);
    return;
  }
  if (!files.driveExists(path.drive)) {
    in.writeLine(message::INVALID_DRIVE);
    return;
  }
  if (target.size() == 2 && target[1] == ':') {
    in.writeLine(files.currentDirectory(path.drive));
    return;
  }
  try {
    files.changeDirectory(target);
  } catch (const DosError& error) {
    if (error.code() == err::DISK_NOT_READY) {
      in.writeLine(std::string("Not ready reading drive ") + path.drive);
    } else {
      in.writeLine(message::INVALID_DIRECTORY);
    }
  }
}

void pathCommand(Interpreter& in, std::string_view tail) {
  const std::string value = trim(dropLeading(tail, " \t="));
  if (value.empty()) {
    const auto path = in.environment().get("PATH");
    in.writeLine(path ? "PATH=" + *path : "No Path");
  } else if (value == ";") {
    in.environment().set("PATH", "");
  } else {
    in.environment().set("PATH", upper(value));
  }
}

void setCommand(Interpreter& in, std::string_view tail) {
  std::string_view assignment = dropLeading(tail, " \t");
  while (!assignment.empty() && assignment.back() == '\r') assignment.remove_suffix(1);
  if (assignment.empty()) {
    for (const auto& entry : in.environment().entries()) in.writeLine(entry);
    return;
  }
  const auto equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    in.writeLine(message::SYNTAX_ERROR);
    return;
  }
  in.environment().set(assignment.substr(0, equals), assignment.substr(equals + 1));
}

void promptCommand(Interpreter& in, std::string_view tail) {
  in.environment().set("PROMPT", dropLeading(tail, " \t="));
}

void modeCommand(Interpreter&, std::string_view) {}

void callCommand(Interpreter& in, std::string_view tail) { in.call(tail); }

void exitCommand(Interpreter& in, std::string_view) { in.exitInterpreter(); }

struct Entry {
  std::string_view name;
  InternalCommand run;
};

constexpr std::array<Entry, 13> COMMANDS{{
    {"ECHO", echoCommand},
    {"CLS", clsCommand},
    {"PAUSE", pauseCommand},
    {"REM", remCommand},
    {"CD", cdCommand},
    {"CHDIR", cdCommand},
    {"PATH", pathCommand},
    {"SET", setCommand},
    {"PROMPT", promptCommand},
    {"MODE", modeCommand},
    {"CALL", callCommand},
    {"EXIT", exitCommand},
    {"BREAK", modeCommand},
}};

}  // namespace

std::optional<InternalCommandMatch> findInternalCommand(const CommandLine& line) {
  const std::string word = upper(line.word);
  for (const auto& entry : COMMANDS) {
    if (word == entry.name) return InternalCommandMatch{entry.run, line.tail};
    if (word.size() > entry.name.size() && word.starts_with(entry.name)) {
      const char next = word[entry.name.size()];
      if (next == '.' || next == '\\')
        return InternalCommandMatch{entry.run, line.word.substr(entry.name.size()) + line.tail};
    }
  }
  return std::nullopt;
}

}  // namespace platform::interpreter
