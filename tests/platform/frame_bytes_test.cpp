/*
 * Checks, on literal byte strings, two ways of sending a terminal fewer bytes: finding where the
 * closing reset of a frame begins, and dropping colour settings the terminal already has. The
 * filter carries what it has learned from one frame to the next, so each case runs its frames in
 * order through a filter of its own.
 */
#include "platform/host/frame_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::host {
namespace {

struct ResetCase {
  const char* name;
  std::string frame;
  // Offset of the first byte of the closing run of settings; the length of the frame means there
  // is nothing to leave out. In the first case the cursor move takes 7 bytes, the colour 5 and the
  // digit 1, so the run starts at 13.
  std::size_t start;
};

TEST(FrameBytes, TheResetAtTheEndOfAnUpdate) {
  const ResetCase cases[] = {
      {"colours reset after the last cell", "\x1b[2;75H\x1b[93m5\x1b[39;49m\x1b[m\x0f", 13},
      {"reset to white on black", "X\x1b[m\x0f\x1b[39;49m\x1b[37m\x1b[40m", 1},
      {"a cursor move ends it: nothing to leave out", "X\x1b[m\x1b[2;76H", 11},
      {"text ends it", "\x1b[93mAB", 7},
      {"only settings", "\x1b[m\x1b[39;49m", 0},
      {"an unfinished setting is kept", "X[m", 3},
      {"a setting with other characters is kept", "X\x1b[?25m", 7},
      {"empty", "", 0},
      {"the ASCII charset is part of the reset", "X\x1b[39;49m\x1b(B\x1b[m", 1},
      {"a frame that switched charsets keeps its reset", "\x1b(0q\x1b(BX\x1b[m", 11},
      {"a frame that shifted out keeps its reset", "\x0eq\x0fX\x1b[m\x0f", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(trailingResetStart(c.frame), c.start) << c.name;
}

struct FilterCase {
  const char* name;
  std::vector<std::string> frames;  // sent one after the other
  std::string lastSent;
};

TEST(FrameBytes, ColourSettingsTheTerminalHasAreLeftOut) {
  const FilterCase cases[] = {
      {"a background set twice", {"\x1b[93m\x1b[44mA\x1b[97m\x1b[44mB"}, "\x1b[93m\x1b[44mA\x1b[97mB"},
      {"colours known from the update before",
       {"\x1b[93m\x1b[44mA", "\x1b[2;1H\x1b[93m\x1b[44mB"},
       "\x1b[2;1HB"},
      {"a reset makes both colours the defaults", {"\x1b[93mA\x1b[m\x1b[39m\x1b[49mB"}, "\x1b[93mA\x1b[mB"},
      {"pairs of settings are kept but followed",
       {"\x1b[39;49m\x1b[39m\x1b[31mX"},
       "\x1b[39;49m\x1b[31mX"},
      {"256-colour forms are followed", {"\x1b[38;5;200mA\x1b[38;5;200mB\x1b[38;5;200m"},
       "\x1b[38;5;200mAB"},
      {"a cursor save and restore forgets", {"\x1b[44mA\x1b" "8\x1b[44mB"}, "\x1b[44mA\x1b" "8\x1b[44mB"},
      {"the alternate screen forgets", {"\x1b[44mA\x1b[?1049l\x1b[44mB"}, "\x1b[44mA\x1b[?1049l\x1b[44mB"},
      {"erasing and moving keep the colours", {"\x1b[44m\x1b[K\x1b[3;4H\x1b[2C\x1b[?25l\x1b[44mB"},
       "\x1b[44m\x1b[K\x1b[3;4H\x1b[2C\x1b[?25lB"},
      {"an unknown sequence forgets", {"\x1b[44mA\x1b[5nB\x1b[44m"}, "\x1b[44mA\x1b[5nB\x1b[44m"},
      {"bold and blink leave the colours", {"\x1b[44m\x1b[1m\x1b[44m\x1b[5mA"}, "\x1b[44m\x1b[1m\x1b[5mA"},
      {"an unfinished sequence goes out whole", {"\x1b[44mA\x1b[4"}, "\x1b[44mA\x1b[4"},
  };
  for (const auto& c : cases) {
    ColorSettingFilter filter;
    std::string sent;
    // Each pass replaces the result, so earlier frames serve only to teach the filter which
    // colours are set, and just the output of the last one is compared.
    for (const auto& frame : c.frames) sent = filter.filter(frame);
    EXPECT_EQ(sent, c.lastSent) << c.name;
  }
}

TEST(FrameBytes, AfterOthersWroteTheColoursAreSetAgain) {
  ColorSettingFilter filter;
  EXPECT_EQ(filter.filter("\x1b[44mA"), "\x1b[44mA");
  // Without this the second frame would lose its background setting, which repeats the first
  // one's.
  filter.forget();
  EXPECT_EQ(filter.filter("\x1b[44mB"), "\x1b[44mB");
}

}  // namespace
}  // namespace platform::host
