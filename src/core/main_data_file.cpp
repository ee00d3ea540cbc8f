/*
 * Loads and saves ORB.DAT, a text of values in a fixed order separated by commas or line ends.
 * CommaReader holds one position, which each read moves past a value and its separator, so the
 * order of the read calls is the file format; parsing and saving must list the values in the same
 * order. Loading fills copies and hands them over at the end, and bad content surfaces as a
 * DosError. Saving builds the whole text first and leaves the replacement of the file to
 * replaceDataFile.
 */
#include "core/main_data_file.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/data_file_keeping.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "screen/screen_service.h"

namespace orb {
namespace {

constexpr const char* MAIN_DATA_FILE = "ORB.DAT";
constexpr int OVERFLOW_ERROR = 6;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string trimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string cutTo(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

CommaReader::CommaReader(std::string content, std::string fileName, OpenQuote openQuote)
    : content_(std::move(content)), fileName_(std::move(fileName)), openQuote_(openQuote) {}

// Moves the position as well as testing it, so empty lines between records are not read as empty
// values.
bool CommaReader::atEnd() {
  // Blanks and line ends after the last value are not another value.
  while (pos_ < content_.size() && (content_[pos_] == ' ' || isLineEnd(content_[pos_]))) ++pos_;
  return pos_ >= content_.size();
}

std::string CommaReader::readText() { return readValue().text; }

// Blanks around the number are accepted; quotes are not, so a quoted 12 is a type mismatch, as are
// 12x and an empty value.
long long CommaReader::readNumber() {
  const Value value = readValue();
  const std::string digits = trimmedBlanks(value.text);
  long long number = 0;
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  // from_chars accepts a minus but no plus, so one leading plus is dropped. "+-5" keeps its plus
  // and is refused, and so is a plus alone.
  if (last - first > 1 && first[0] == '+' && first[1] != '-') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  if (value.quoted || digits.empty() || end != last || error == std::errc::invalid_argument)
    throw platform::DosError(platform::err::TYPE_MISMATCH, fileName_);
  // Callers narrow the result to int, so 3000000000 is an overflow although it fits a long long. A
  // number too long even for that gets here as well, because from_chars still sets end behind its
  // last digit.
  if (error == std::errc::result_out_of_range || number < INT_MIN || number > INT_MAX)
    throw platform::DosError(OVERFLOW_ERROR, fileName_);
  return number;
}

// Returns one value and leaves the position behind its separator. Two commas in a row give an
// empty value, but at the end of the content it throws, so a final comma is not followed by an
// empty one.
CommaReader::Value CommaReader::readValue() {
  while (pos_ < content_.size() && content_[pos_] == ' ') ++pos_;
  if (pos_ >= content_.size()) throw platform::DosError(platform::err::INPUT_PAST_END, fileName_);
  Value value;
  if (content_[pos_] == '"') {
    // A quoted value runs to its closing quote, commas and line ends included;
    // what follows it up to the separator is not part of it.
    value.quoted = true;
    const std::size_t open = pos_ + 1;
    const std::size_t close = content_.find('"', open);
    // end is where the text stops and next is where the search for the separator starts; they
    // differ by the closing quote. Without a closing quote both are the end of the content.
    std::size_t end = close == std::string::npos ? content_.size() : close;
    std::size_t next = close == std::string::npos ? content_.size() : close + 1;
    // In this mode the value stops at the line end even if a quote follows on a later line, so one
    // missing quote does not swallow the lines after it. When no line end is found, the result is
    // npos, the largest value, and the comparison leaves end alone.
    if (openQuote_ == OpenQuote::ENDS_AT_LINE_END) {
      const std::size_t lineEnd = content_.find_first_of("\r\n", open);
      if (lineEnd < end) end = next = lineEnd;
    }
    value.text = content_.substr(open, end - open);
    pos_ = next;
    while (pos_ < content_.size() && content_[pos_] != ',' && !isLineEnd(content_[pos_])) ++pos_;
  } else {
    // Leading blanks were skipped above but trailing ones stay in the text; readNumber trims them
    // itself.
    const std::size_t end = content_.find_first_of(",\r\n", pos_);
    const std::size_t stop = end == std::string::npos ? content_.size() : end;
    value.text = content_.substr(pos_, stop - pos_);
    pos_ = stop;
  }
  // The separator: a comma, or one line end (CR LF counts once).
  if (pos_ < content_.size()) {
    if (content_[pos_] == ',') {
      ++pos_;
    } else if (content_[pos_] == '\r') {
      ++pos_;
      // Left in place, the LF would be read as an empty value by the next call.
      if (pos_ < content_.size() && content_[pos_] == '\n') ++pos_;
    } else if (content_[pos_] == '\n') {
      ++pos_;
    }
  }
  return value;
}

// Values are joined as they come, so texts that may hold commas have to pass through quoted first.
std::string commaLine(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) line += ',';
    line += values[i];
  }
  line += "\r\n";
  return line;
}

// The reader knows no escape for a quote inside a value, so quotes are left out: 5" disk is stored
// as "5 disk" and reads back without the mark.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text)
    if (c != '"') out += c;
  out += '"';
  return out;
}

void parseMainDataFile(const std::string& content, const std::string& fileName,
                       ShellSettings& settingsOut, PositionTable& positionsOut) {
  CommaReader reader(content, fileName);
  // Filled apart and taken over whole, so that a damaged file leaves what
  // memory held.
  ShellSettings settings = settingsOut;
  // The cast loses nothing, since readNumber refuses numbers outside the int range.
  auto number = [&reader] { return static_cast<int>(reader.readNumber()); };
  settings.alertFrequency = number();
  settings.alertDuration = number();
  settings.alertRepeats = number();
  // Sixteen numbers, the mono scheme before the colour one, in the same order as the lists in
  // saveMainDataFile.
  for (ColorScheme* scheme : {&settings.monoColors, &settings.colorColors}) {
    for (int* value : {&scheme->borderFore, &scheme->borderBack, &scheme->otherFore,
                       &scheme->otherBack, &scheme->highFore, &scheme->highBack,
                       &scheme->normFore, &scheme->normBack})
      *value = number();
  }
  settings.dateFormat = reader.readText();
  settings.timeFormat = reader.readText();
  settings.displayType = reader.readText();
  settings.installDirectory = reader.readText();
  settings.runDirectory = reader.readText();
  // Not a value of the file: it is derived from the installation directory just read.
  settings.dataDirectory = dataDirectoryOf(settings.installDirectory);

  // Starts empty instead of from the old table, so a position without a record comes out empty.
  PositionTable positions{};
  int highest = 0;
  while (!reader.atEnd()) {
    const int n = number();
    // The number becomes an index into the table, so it is checked before the rest of the record
    // is read.
    if (n < 0 || n > MAX_POSITION_NUMBER)
      throw platform::DosError(platform::err::SUBSCRIPT_OUT_OF_RANGE, fileName);
    MenuPosition position;
    // A hand-edited text longer than its field would draw past the frame.
    position.title = cutTo(reader.readText(), TITLE_LENGTH);
    position.directory = cutTo(reader.readText(), DIRECTORY_LENGTH);
    position.execution = cutTo(reader.readText(), EXECUTION_LENGTH);
    position.submenuMark = reader.readText();
    position.protectionMark = reader.readText();
    // Records may come in any order, and a repeated number replaces the earlier record. The
    // highest one sets the count below: 20 gives 34, while 40 gives 40.
    positions[static_cast<std::size_t>(n)] = std::move(position);
    highest = std::max(highest, n);
  }
  // The menu shows and selects 34 positions whatever the file holds; a
  // record beyond them is kept by the save rather than dropped.
  settings.positionCount = std::max(highest, POSITION_COUNT);

  settingsOut = std::move(settings);
  positionsOut = std::move(positions);
}

bool loadMainDataFile(Shell& shell) {
  if (findFileOnPath(shell.pc, MAIN_DATA_FILE) != FOUND) return false;
  // Read from the Orbisel directory, wherever the search found a copy.
  const std::string name = dataFile(shell.settings, MAIN_DATA_FILE);
  try {
    parseMainDataFile(shell.pc.files.readFile(name), name, shell.settings, shell.positions);
  } catch (const platform::DosError& error) {
    // An absent file has nothing worth keeping. Any other DOS error marks the file, so that the
    // next save copies it aside before replacing it.
    if (error.code() != platform::err::FILE_NOT_FOUND) noteUnreadable(shell, name);
    throw;
  }
  // Reached after a complete parse, so a note from an earlier failed load no longer applies.
  noteRead(shell, name);
  fileAttributes(shell.pc, dataFile(shell.settings, MAIN_DATA_FILE), platform::attr::READ_ONLY);
  return true;
}

void saveMainDataFile(Shell& shell, int lastPosition, int attributeAfter) {
  const ShellSettings& s = shell.settings;
  const std::string name = dataFile(s, MAIN_DATA_FILE);

  auto n = [](int value) { return std::to_string(value); };
  std::string content = commaLine({n(s.alertFrequency), n(s.alertDuration), n(s.alertRepeats)});
  std::vector<std::string> colors;
  for (const ColorScheme* scheme : {&s.monoColors, &s.colorColors}) {
    for (int value : {scheme->borderFore, scheme->borderBack, scheme->otherFore, scheme->otherBack,
                      scheme->highFore, scheme->highBack, scheme->normFore, scheme->normBack})
      colors.push_back(n(value));
  }
  content += commaLine(colors);
  // Each text gets its own line, which the reader treats like a comma. The namespace is spelled
  // out because a std::string argument also lets the compiler consider std::quoted.
  for (const std::string* text :
       {&s.dateFormat, &s.timeFormat, &s.displayType, &s.installDirectory, &s.runDirectory})
    content += commaLine({orb::quoted(*text)});
  // Limits the loop to the table. Positions from 1 up to here are written even when empty, so each
  // keeps a record.
  const int last = std::min(lastPosition, MAX_POSITION_NUMBER);
  for (int i = 1; i <= last; ++i) {
    const MenuPosition& p = shell.positions[static_cast<std::size_t>(i)];
    content += commaLine({n(i), orb::quoted(p.title), orb::quoted(p.directory), orb::quoted(p.execution),
                          orb::quoted(p.submenuMark), orb::quoted(p.protectionMark)});
  }
  replaceDataFile(shell, name, content, attributeAfter);
}

}  // namespace orb
