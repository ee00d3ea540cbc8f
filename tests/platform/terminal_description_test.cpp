// The strings the renderer puts together itself for the common forms of a
// description are the ones the terminfo library makes of them.
#include "platform/host/terminal_description.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform::host {
namespace {

TEST(TerminalDescription, MovesAndColoursMadeDirectlyAreTheLibrarysOwn) {
  int compared = 0;
  for (const char* type : {"xterm-256color", "linux", "vt100", "screen"}) {
    SCOPED_TRACE(type);
    const auto loaded = TerminalDescription::load(type);
    if (!loaded.description) continue;
    ++compared;
    const TerminalDescription& direct = *loaded.description;
    TerminalDescription library = direct;
    library.ansi = {};
    for (int color = 0; color < (direct.ansi.colors16 ? 16 : direct.ansi.colors8 ? 8 : 0); ++color) {
      EXPECT_EQ(direct.foregroundOf(color), library.foregroundOf(color)) << color;
      EXPECT_EQ(direct.backgroundOf(color), library.backgroundOf(color)) << color;
    }
    for (const auto& [row, column] : {std::pair{1, 1}, std::pair{5, 12}, std::pair{25, 80}}) {
      EXPECT_EQ(direct.moveTo(row, column), library.moveTo(row, column));
      EXPECT_EQ(direct.toColumn(column), library.toColumn(column));
      EXPECT_EQ(direct.toRow(row), library.toRow(row));
      EXPECT_EQ(direct.rightBy(column), library.rightBy(column));
      EXPECT_EQ(direct.leftBy(column), library.leftBy(column));
    }
  }
  EXPECT_GE(compared, 2) << "the terminal descriptions of the test machine are missing";
}

}  // namespace
}  // namespace platform::host
