// The installer's screen and keyboard: bright white on blue throughout,
// text written at the console's cursor, one keystroke per prompt.
#pragma once

#include <string>
#include <string_view>

#include "platform/key.h"
#include "platform/pc.h"

namespace orbinst {

constexpr int TEXT_FORE = 15;
constexpr int TEXT_BACK = 1;

// Places the cursor at (row, column) and writes the text there.
void writeAt(platform::Pc& pc, int row, int column, std::string_view text);
void write(platform::Pc& pc, std::string_view text);
void newline(platform::Pc& pc);
void clearScreen(platform::Pc& pc);

// The bell of character 7: a short tone on the speaker, nothing on screen.
void bell(platform::Pc& pc);

// Shows the cursor and waits for one keystroke.
platform::Key waitForKey(platform::Pc& pc);
// The key's character in upper case; 0 for an extended key, so that a cursor
// or function key never equals a letter or digit.
char upperOf(const platform::Key& key);
bool isEsc(const platform::Key& key);

// A number as the screen shows it: the sign place, the digits and a blank.
std::string numberText(long long n);
std::string upper(std::string_view text);

}  // namespace orbinst
