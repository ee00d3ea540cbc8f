/*
 * Builds a DOS machine in host folders, feeds the interpreter scripted input and records what it
 * shows. Files, scripts and type-ahead are laid out first; run then queues lines in io, and the
 * prompt loop takes them through readLine until the queue is empty, which ends the loop. The
 * terminal and the interpreter live as long as the machine, so the recorded output grows from one
 * run to the next. Standard error can be captured independently of the machine.
 */
#include "test_machine.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/interpreter/prompt_loop.h"

namespace fs = std::filesystem;

namespace interpreter_test {

// Held text goes out first, so a prompt stands ahead of the line. The text already typed is echoed
// and then joined to the queued rest: "di" and "r" return "dir". An empty queue returns END.
platform::interpreter::LineInput RecordingIo::readLine(std::string_view typed) {
  flush();
  output += typed;
  send(typed);
  if (lines.empty()) return {platform::interpreter::LineInput::Kind::END, {}};
  std::string line = lines.front();
  lines.pop_front();
  output += line + "\n";
  send(line + "\n");
  return {platform::interpreter::LineInput::Kind::LINE, std::string(typed) + line};
}

std::optional<std::uint8_t> RecordingIo::readKey() {
  flush();
  if (keys.empty()) return std::nullopt;
  const std::uint8_t key = keys.front();
  keys.pop_front();
  if (onKey) onKey(key);
  return key;
}

TestMachine::TestMachine() = default;

namespace {

// "C:\A\B.TXT" on the host, its folders made.
fs::path layOut(platform::scripted::ScriptedPc& pc, const std::string& dosPath) {
  // The path must be a full one: character 0 picks the drive and the three characters "C:\" are
  // cut off, so "C:\A\B.TXT" gives A/B.TXT below the drive's folder.
  fs::path host = pc.drive(dosPath.at(0));
  std::string rest = dosPath.substr(3);
  for (char& c : rest)
    if (c == '\\') c = '/';
  host /= rest;
  fs::create_directories(host.parent_path());
  return host;
}

void writeBytes(const fs::path& host, std::string_view bytes) {
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void TestMachine::file(const std::string& dosPath, std::string_view lines) {
  std::string text;
  for (char c : lines) {
    if (c == '\n') text += '\r';
    text += c;
  }
  writeBytes(layOut(pc, dosPath), text);
}

void TestMachine::bytes(const std::string& dosPath, std::string_view content) {
  writeBytes(layOut(pc, dosPath), content);
}

void TestMachine::program(const std::string& dosPath, std::string_view script) {
  const fs::path host = layOut(pc, dosPath);
  writeBytes(host, "#!/bin/sh\n" + std::string(script) + "\n");
  fs::permissions(host, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void TestMachine::typeAhead(std::string_view keys) {
  // A fresh image replaces whatever waited before. Each key takes two bytes, of which the first
  // gets the character. The tail does not wrap here, so the keys must fit in the slots.
  platform::KeyboardBufferImage image;
  for (char c : keys) {
    const auto slot = static_cast<std::size_t>(image.tail - platform::KeyboardBufferImage::START);
    image.slots[slot] = static_cast<std::uint8_t>(c);
    image.tail = static_cast<std::uint16_t>(image.tail + 2);
  }
  pc.keyboardBuffer->write(image);
}

std::string TestMachine::readMachineFile(const char* name) const {
  std::ifstream in(pc.folder / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path TestMachine::hostFolder(const std::string& dosPath) const {
  // With links resolved the path equals what pwd -P prints in the host scripts; canonical throws
  // when the folder is missing.
  return fs::canonical(pc.files->hostPath(dosPath));
}

std::optional<std::string> TestMachine::read(const std::string& dosPath) const {
  if (!pc.files->fileExists(dosPath)) return std::nullopt;
  return pc.files->readFile(dosPath);
}

void TestMachine::dateEverything() const {
  std::tm local{};
  local.tm_year = 88;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 14;
  local.tm_min = 2;
  local.tm_isdst = -1;
  const auto when = fs::file_time_type::clock::from_sys(
      std::chrono::system_clock::from_time_t(std::mktime(&local)));
  const fs::path root = fs::path(pc.folder) / "C";
  for (const auto& entry : fs::recursive_directory_iterator(root)) fs::last_write_time(entry.path(), when);
  fs::last_write_time(root, when);
}

platform::interpreter::Interpreter& TestMachine::interpreter() {
  if (!interpreter_) {
    interpreter_ = std::make_unique<platform::interpreter::Interpreter>(
        *pc.machine, *pc.files, pc.environment, *pc.keyboardBuffer, io,
        platform::interpreter::InterpreterOptions{builtInterpreter(), nullptr, &pc.clock, &pc.printer,
                                                 unicodeTerminal});
  }
  return *interpreter_;
}

std::string TestMachine::run(std::vector<std::string> typed) {
  for (auto& line : typed) io.lines.push_back(std::move(line));
  platform::interpreter::runPromptLoop(interpreter(), io);
  return io.output;
}

StandardErrorCapture::StandardErrorCapture() {
  // Text buffered so far belongs to the old standard error and must leave before the switch.
  std::fflush(stderr);
  char name[] = "/tmp/stderr-XXXXXX";
  file_ = ::mkstemp(name);
  if (file_ < 0) return;
  ::unlink(name);
  saved_ = ::dup(STDERR_FILENO);
  ::dup2(file_, STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture() { finish(); }

std::string StandardErrorCapture::finish() {
  std::string out;
  // file_ is -1 after a failed mkstemp or an earlier finish, so the destructor may call this
  // again.
  if (file_ < 0) return out;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  char buffer[4096];
  // Reading by offset starts at byte 0, as the writes have left the file's own position at its
  // end.
  off_t offset = 0;
  for (ssize_t n; (n = ::pread(file_, buffer, sizeof buffer, offset)) > 0; offset += n)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(file_);
  file_ = -1;
  return out;
}

fs::path builtInterpreter() {
  const char* build = std::getenv("ORB_BUILD_DIR");
  if (!build) return {};
  const fs::path program = fs::path(build) / "dosrun";
  std::error_code ec;
  return fs::exists(program, ec) ? program : fs::path();
}

}  // namespace interpreter_test
