// What a terminal type can do, read once from its terminfo description: the
// control strings the renderer sends, with their padding taken out (a
// pseudo-terminal needs none), and the flags that decide how it draws.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace platform::host {

struct TerminalDescription {
  // Cursor: absolute, by column or row alone, and relative.
  std::string cursorAddress, columnAddress, rowAddress;
  std::string right, left, rightOne, leftOne, downOne;
  std::string clearScreen, clearToLineEnd;
  std::string attributesOff, bold, blink, reverse;
  std::string foreground, background;  // ANSI numbering (setaf/setab)
  bool colorsAnsi = true;              // else setf/setb, whose numbering puts blue before red
  std::string enterScreen, leaveScreen;
  std::string cursorHidden, cursorNormal;
  std::string keypadOff;
  std::string metaOn;
  std::string lineDrawingOn, lineDrawingOff, lineDrawingEnable;
  std::string autoMarginsOff, autoMarginsOn;
  std::string bell;
  // The terminal's character for each VT100 line-drawing letter, 0 for none.
  std::array<char, 128> lineDrawing{};
  int colors = 0;
  bool backColorErase = false;
  bool autoMargins = false;
  bool wrapPending = false;  // a character in the last column leaves the cursor there (xenl)

  // Reads the description of the terminal type, or says in one line why it
  // cannot be the machine's screen (no TERM, no description, no cursor
  // placement).
  struct Loaded;
  static Loaded load(const char* type);
  // The same through the terminfo library alone: load() reads the entry's
  // file itself, and goes to the library for an entry it does not find.
  static Loaded loadFromLibrary(const char* type);

  // The parameterised strings with their values put in; rows and columns
  // count from 1. Empty when the terminal lacks the string.
  std::string moveTo(int row, int column) const;
  std::string toColumn(int column) const;
  std::string toRow(int row) const;
  std::string rightBy(int n) const;
  std::string leftBy(int n) const;
  std::string foregroundOf(int color) const;
  std::string backgroundOf(int color) const;
  // Their sizes, without making them where the form is known.
  int moveToSize(int row, int column) const;
  int toColumnSize(int column) const;
  int toRowSize(int row) const;
  int rightBySize(int n) const;
  int leftBySize(int n) const;

  // The moves whose strings are the common ANSI forms (ESC [ row ; column H
  // and the like): those are put together here, without the terminfo
  // interpreter, as a frame needs dozens.
  struct AnsiForms {
    bool cursorAddress = false, columnAddress = false, rowAddress = false;
    bool right = false, left = false;
    bool colors16 = false;  // ESC [ 3n m, ESC [ 9n m and their backgrounds
    bool colors8 = false;   // ESC [ 3n m and ESC [ 4n m
    friend bool operator==(const AnsiForms&, const AnsiForms&) = default;
  } ansi;

  friend bool operator==(const TerminalDescription&, const TerminalDescription&) = default;

 private:
  const std::string& colorSetting(std::string& made, const std::string& format, int base,
                                  int brightBase, int color) const;
  // The colour settings, made once each.
  mutable std::array<std::string, 16> foregrounds_, backgrounds_;
};

struct TerminalDescription::Loaded {
  std::optional<TerminalDescription> description;
  std::string problem;  // when there is none
};

}  // namespace platform::host
