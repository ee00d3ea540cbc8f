/*
 * Small helpers through which the installer's steps reach console, speaker and keyboard. They keep
 * no state of their own: printing goes on from the console's cursor, and the installer's colours
 * are set by clearScreen().
 */
#include "installer/installer_screen.h"

#include <cctype>

namespace orbinst {

void writeAt(platform::Pc& pc, int row, int column, std::string_view text) {
  pc.console.locate(row, column);
  pc.console.print(text);
}

void write(platform::Pc& pc, std::string_view text) { pc.console.print(text); }

void newline(platform::Pc& pc) { pc.console.newline(); }

void clearScreen(platform::Pc& pc) {
  pc.console.color(TEXT_FORE, TEXT_BACK);
  pc.console.cls();
}

void bell(platform::Pc& pc) {
  // The PC's beep: about 800 Hz for a quarter of a second.
  pc.speaker.play({platform::Tone{800, 4.0}});
}

platform::Key waitForKey(platform::Pc& pc) {
  pc.console.showCursor(true);
  return pc.keyboard.read();
}

char upperOf(const platform::Key& key) {
  if (key.isExtended() || key.text().size() != 1) return 0;
  return static_cast<char>(std::toupper(key.ch()));
}

bool isEsc(const platform::Key& key) { return key.is(platform::ascii::ESC); }

std::string numberText(long long n) {
  // The blank stands where a minus would: 53 gives " 53 " and -5 gives "-5 ".
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, so bytes above 127 go through
  // unsigned char first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace orbinst
