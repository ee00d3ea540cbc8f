// COPY source [destination]: files and patterns, "+" joining sources into
// one, the devices CON, NUL and PRN at either end; an existing file is only
// overwritten after a yes when the command was typed at the prompt.
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/commands/command_support.h"
#include "platform/interpreter/commands/commands.h"
#include "platform/interpreter/dos_device.h"
#include "platform/interpreter/file_search.h"
#include "platform/interpreter/interpreter.h"

namespace fs = std::filesystem;

namespace platform::interpreter::commands {
namespace {

// Ctrl+Z, the character that ends text typed at the console.
constexpr char END_OF_FILE = 0x1A;

struct Source {
  std::string path;  // DOS path as typed, with the found name
  bool shown = false;  // named on the screen as it is copied (patterns)
};

// The names joined by "+" ("A+B", "A + B") as one group; the groups.
std::vector<std::string> groups(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& name : names) {
    // "A + B" arrives as three names: "+" joins "A" to make "A+", which then takes "B", giving
    // "A+B". "A+B C" stays two groups, sources and destination.
    if (!out.empty() && (out.back().ends_with('+') || name.starts_with('+'))) {
      out.back() += name;
    } else {
      out.push_back(name);
    }
  }
  return out;
}

// Empty pieces are dropped, so a doubled or trailing '+' adds no source.
std::vector<std::string> splitAtPlus(const std::string& group) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= group.size()) {
    auto end = group.find('+', start);
    if (end == std::string::npos) end = group.size();
    if (end > start) out.push_back(group.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Collects lines until one holds Ctrl+Z or the input ends. The text before Ctrl+Z is kept without
// a line break: "one" and then "two^Z" give "one\r\ntwo".
std::string keyboardText(Interpreter& in) {
  std::string text;
  while (const auto line = in.readLine()) {
    const auto end = line->find(END_OF_FILE);
    text += line->substr(0, end);
    if (end != std::string::npos) break;
    text += "\r\n";
  }
  return text;
}

// Compares absolute DOS paths without regard to case. A path that cannot be resolved counts as
// different, so the copy goes ahead.
bool sameFile(const DosFiles& files, const std::string& a, const std::string& b) {
  try {
    return upper(files.absolute(a).text()) == upper(files.absolute(b).text());
  } catch (const DosError&) {
    return false;
  }
}

// The error_code overloads do not throw, so a date that cannot be read or set leaves the finished
// copy as it is.
void keepDate(const DosFiles& files, const std::string& from, const std::string& to) {
  std::error_code ec;
  const auto when = fs::last_write_time(files.hostPath(from), ec);
  if (!ec) fs::last_write_time(files.hostPath(to), when, ec);
}

// Reads sources and writes targets for one COPY command. One object serves all its files because
// confirm_ has to last: answering A turns it off for the files that follow.
class Copier {
 public:
  Copier(Interpreter& in, bool confirm) : in_(in), files_(in.files()), confirm_(confirm) {}

  // Delivers the bytes to a device or a file; false when the user said no.
  bool deliver(const std::string& bytes, const std::string& target) {
    // Devices are tested first, so they never reach the overwrite question or the file functions.
    // NUL matches neither line below: its bytes are dropped and the copy still counts.
    if (const auto device = deviceNamed(target)) {
      if (device == DosDevice::CON) in_.writeDosText(bytes);
      if (device == DosDevice::PRN) in_.printer().write(bytes);
      return true;
    }
    if (confirm_ && files_.fileExists(target)) {
      const auto answer = ask(in_, "Overwrite " + upper(files_.absolute(target).text()) +
                                       " (Yes/No/All)?", "YNA");
      // The end of the input counts as No, so nothing is overwritten without an answer.
      if (answer.value_or('N') == 'N') return false;
      if (answer == 'A') confirm_ = false;
    }
    files_.writeFile(target, bytes);
    return true;
  }

  std::string read(const std::string& source) {
    // NUL and PRN give no bytes when read.
    if (const auto device = deviceNamed(source)) return device == DosDevice::CON ? keyboardText(in_) : "";
    return files_.readFile(source);
  }

 private:
  Interpreter& in_;
  DosFiles& files_;
  bool confirm_;
};

}  // namespace

// Works in three steps: resolve all sources, classify the destination, then either join everything
// into one target or copy file by file. The sources are listed before anything is written, so
// files made by the copy do not become sources, and a missing source stops the command with
// nothing copied.
void copy(Interpreter& in, std::string_view tail) {
  // A, B and V are accepted, but just Y changes what happens below.
  const Arguments arguments = parseArguments(tail, "YABV");
  if (!arguments.badSwitch.empty()) {
    in.writeLine("Invalid switch - " + arguments.badSwitch);
    return;
  }
  const std::vector<std::string> named = groups(arguments.names);
  if (named.empty()) {
    in.writeLine(message::REQUIRED_PARAMETER_MISSING);
    return;
  }
  if (named.size() > 2) {
    in.writeLine("Too many parameters - " + named[2]);
    return;
  }
  DosFiles& files = in.files();
  const std::string copycmd = upper(in.environment().get("COPYCMD").value_or(""));
  // Asking is the default at the prompt; a batch file, /Y or a COPYCMD containing /Y turns it off.
  // /-Y is applied last and wins over all three, even in a batch file.
  bool confirm = !in.inBatchFile() && !hasSwitch(arguments, 'Y') && copycmd.find("/Y") == std::string::npos;
  if (arguments.negatedY) confirm = true;
  Copier copier(in, confirm);

  // The sources, each pattern standing for what it finds.
  const std::vector<std::string> given = splitAtPlus(named[0]);
  std::vector<Source> sources;
  for (const auto& source : given) {
    if (deviceNamed(source)) {
      sources.push_back({source, false});
      continue;
    }
    SearchPattern pattern = splitPattern(source);
    const bool isDirectory = !hasWildcards(source) && files.directoryExists(source);
    // A directory stands for all its files: "C:\SUB" becomes the directory "C:\SUB\" with the
    // pattern "*.*".
    if (isDirectory) pattern = {inDirectory(source, ""), "*.*"};
    const bool many = isDirectory || hasWildcards(pattern.name);
    const auto found = findFiles(files, pattern, false);
    if (found.empty()) {
      in.writeLine(std::string(message::FILE_NOT_FOUND) + " - " + upper(source));
      in.writeLine(countText(0, "file(s) copied"));
      return;
    }
    for (const auto& file : found)
      sources.push_back({inDirectory(pattern.directory, many ? dosName(file.name) : file.name), many});
  }

  // Where they go: a device, a directory, a pattern of names, or one file.
  const std::string destination = named.size() > 1 ? named[1] : "";
  const bool toDevice = !destination.empty() && deviceNamed(destination).has_value();
  // An empty destination counts as the current directory; it is tested first because back() needs
  // a character.
  const bool toDirectory =
      !toDevice && (destination.empty() || destination.back() == '\\' || destination.back() == ':' ||
                    files.directoryExists(destination));
  const SearchPattern target = splitPattern(destination);
  const bool toPattern = !toDevice && !toDirectory && hasWildcards(target.name);
  // Joins for "A+B", and also when one pattern finds several files but the destination is a single
  // file or a device, as in "COPY *.TXT ALL.TXT". The list cannot be empty when joining, so
  // front() below is valid.
  const bool joining = given.size() > 1 || (sources.size() > 1 && !toDirectory && !toPattern);

  std::uintmax_t copied = 0;
  if (joining) {
    std::string bytes;
    for (const auto& source : sources) {
      if (source.shown) in.writeLine(upper(source.path));
      // Everything is read before the target is written, so the target may be one of the sources:
      // "COPY A+B" reads A and B, then writes the result to A.
      bytes += copier.read(source.path);
    }
    std::string into = destination;
    if (destination.empty()) into = sources.front().path;
    // Into a directory, the joined file takes the first source's name: "COPY A+B C:\SUB\" writes
    // C:\SUB\A.
    if (toDirectory && !destination.empty()) into = inDirectory(destination, splitPattern(sources.front().path).name);
    if (copier.deliver(bytes, into)) copied = 1;
    in.writeLine(countText(copied, "file(s) copied"));
    return;
  }
  for (const auto& source : sources) {
    const std::string name = splitPattern(source.path).name;
    std::string into = destination;
    if (toDirectory) into = inDirectory(destination, name);
    // The directory part is put straight in front of the name, so it has to end with its own
    // separator.
    if (toPattern) into = target.directory + appliedPattern(name, target.name);
    // Must come before the write. "COPY A.TXT" in the current directory ends here, as the target
    // is the source; the file is skipped and not counted.
    if (!toDevice && !deviceNamed(source.path) && sameFile(files, source.path, into)) {
      in.writeLine(message::COPIED_ONTO_ITSELF);
      continue;
    }
    if (source.shown) in.writeLine(upper(source.path));
    // The source is read before the overwrite question is asked. After a No, neither the date nor
    // the count changes.
    if (!copier.deliver(copier.read(source.path), into)) continue;
    // Just file-to-file copies keep the source's date; joined files returned earlier without it.
    if (!toDevice && !deviceNamed(source.path)) keepDate(files, source.path, into);
    ++copied;
  }
  in.writeLine(countText(copied, "file(s) copied"));
}

}  // namespace platform::interpreter::commands
