/*
 * Tests the screens for sound, colours, display type and formats, and the save that ends the
 * configuration. Keys are queued first, then the screen runs, and the outcome is read from the
 * settings, the recorded speaker calls and the simulated screen. Two stages are kept apart
 * throughout: a screen changes the settings in memory, while the data file is written when S
 * answers the question on leaving the configuration. Expected values build on the defaults of a
 * new machine: frequency 440, duration 4, two repeats and colours on background 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "config/configuration_screen.h"
#include "config/settings_screens.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Colors;
using platform::Key;
using platform::Tone;
namespace scan = platform::scan;

const Key ENTER = Key::character(13);
const Key ESC = Key::character(27);
Key ext(std::uint8_t code) { return Key::extended(code); }

// Usable without the test framework's base class, so each case of a table can start from the
// default settings.
struct SettingsMachine : testing::ShellFixture {
  std::optional<Next> sound() { return run([this] { return soundScreen(shell); }); }
  std::optional<Next> colors() { return run([this] { return colorScreen(shell); }); }
  Colors colorsAt(int row, int column) const { return machine.video.at(row, column).colors; }
  ShellSettings& settings() { return shell.settings; }
};

class SettingsScreensTest : public ::testing::Test, public SettingsMachine {};

TEST(SoundScreen, KeysWrapTheWorkingValues) {
  struct Case {
    const char* what;
    int frequency, duration, repeats;
    std::uint8_t key;
    int toFrequency, toDuration, toRepeats;
  };
  // Duration runs from 1 to 50 and repeats from 1 to 10, each wrapping at both ends. Frequency
  // moves in steps of 20 between 40 and 2000. From 50 a step down would give 30, below the lowest
  // value, so it wraps to 2000 instead of stopping at 40.
  const Case cases[] = {
      {"Right at 50", 440, 50, 2, scan::RIGHT, 440, 1, 2},
      {"Right at 4", 440, 4, 2, scan::RIGHT, 440, 5, 2},
      {"Left at 1", 440, 1, 2, scan::LEFT, 440, 50, 2},
      {"Up at 1980", 1980, 4, 2, scan::UP, 2000, 4, 2},
      {"Up at 2000", 2000, 4, 2, scan::UP, 40, 4, 2},
      {"Down at 40", 40, 4, 2, scan::DOWN, 2000, 4, 2},
      {"Down at 60", 60, 4, 2, scan::DOWN, 40, 4, 2},
      {"Down at 50 keeps its offset", 50, 4, 2, scan::DOWN, 2000, 4, 2},
      {"PgUp at 10", 440, 4, 10, scan::PGUP, 440, 4, 1},
      {"PgUp at 9", 440, 4, 9, scan::PGUP, 440, 4, 10},
      {"PgDn at 1", 440, 4, 1, scan::PGDN, 440, 4, 10},
      {"Home changes nothing", 440, 4, 2, scan::HOME, 440, 4, 2},
  };
  for (const Case& c : cases) {
    SettingsMachine m;
    m.settings().alertFrequency = c.frequency;
    m.settings().alertDuration = c.duration;
    m.settings().alertRepeats = c.repeats;
    // The closing Enter is what makes the result visible: the working values reach the settings
    // only then.
    m.machine.key(ext(c.key)).key(ENTER);
    const auto next = m.sound();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN) << c.what;
    EXPECT_EQ(m.settings().alertFrequency, c.toFrequency) << c.what;
    EXPECT_EQ(m.settings().alertDuration, c.toDuration) << c.what;
    EXPECT_EQ(m.settings().alertRepeats, c.toRepeats) << c.what;
  }
}

TEST(SoundScreen, SpacePlaysTheWorkingValues) {
  struct Case {
    int repeats;
    std::vector<Tone> tones;
  };
  // With the default duration 4, each tone of a pair lasts 4 / 20 = 0.2 and the single tone 4 / 10
  // = 0.4; the higher tone is 1.5 * 440 = 660.
  const Case cases[] = {{2, {{440, 0.2}, {660, 0.2}, {440, 0.2}, {660, 0.2}}}, {1, {{440, 0.4}}}};
  for (const Case& c : cases) {
    SettingsMachine m;
    m.settings().alertRepeats = c.repeats;
    m.machine.type(" ").key(ESC);
    m.sound();
    ASSERT_EQ(m.machine.speaker.calls.size(), 1U) << c.repeats;
    EXPECT_EQ(m.machine.speaker.calls[0], c.tones) << c.repeats;
  }
  // Working values, not the stored ones: a changed duration sounds at once.
  SettingsMachine m;
  // Right takes the duration from 4 to 5 and Up the frequency from 440 to 460, so with two repeats
  // the first tone is 460 for 5 / 20 = 0.25. Esc follows, so the settings themselves never held
  // these values.
  m.machine.key(ext(scan::RIGHT)).key(ext(scan::UP)).type(" ").key(ESC);
  m.sound();
  ASSERT_EQ(m.machine.speaker.calls.size(), 1U);
  EXPECT_EQ(m.machine.speaker.calls[0].front(), (Tone{460, 0.25}));
}

TEST_F(SettingsScreensTest, SoundEscKeepsTheOldValuesAndEnterStoresWithoutSaving) {
  machine.key(ext(scan::UP)).key(ext(scan::RIGHT)).key(ext(scan::PGUP));
  machine.key(ESC);
  sound();
  EXPECT_EQ(settings().alertFrequency, 440);
  EXPECT_EQ(settings().alertDuration, 4);
  EXPECT_EQ(settings().alertRepeats, 2);

  // The same keys as before Esc, so the last key alone makes the difference. They start from 440,
  // 4 and 2 again, because Esc dropped the first changes.
  machine.key(ext(scan::UP)).key(ext(scan::RIGHT)).key(ext(scan::PGUP));
  machine.key(ENTER);
  sound();
  EXPECT_EQ(settings().alertFrequency, 460);
  EXPECT_EQ(settings().alertDuration, 5);
  EXPECT_EQ(settings().alertRepeats, 3);
  // Enter reaches the settings in memory but must not create the data file.
  EXPECT_FALSE(exists("C:\\ORB\\ORB.DAT"));
}

TEST_F(SettingsScreensTest, SoundScreenShowsTheValuesEndingInColumn58) {
  settings().alertFrequency = 60;
  EXPECT_EQ(sound(), std::nullopt);
  // A two-digit frequency makes the padding visible: 23 characters of label, 29 blanks and the
  // number in 4 places run from column 3 to column 58.
  EXPECT_EQ(machine.text(11, 3, 56), " Hertz Sound Frequency:" + std::string(29, ' ') + "  60");
  EXPECT_EQ(machine.text(13, 48, 11), ":         4");
  EXPECT_EQ(machine.text(15, 57, 2), " 2");
  EXPECT_EQ(colorsAt(11, 58), Colors::of(12, 1));
  EXPECT_EQ(machine.text(24, 3, 71), " [PgUp/PgDn] - Change Repeats       [Esc] - Cancel / Configuration Menu");
  EXPECT_EQ(colorsAt(24, 39), Colors::of(11, 1));  // [Esc]
}

TEST(ColorScreen, PageKeysWrapTheColour) {
  struct Case {
    int from;
    std::uint8_t key;
    int to;
  };
  // Foreground colours run from 0 to 15 and wrap at both ends; 11 covers an ordinary step each
  // way.
  const Case cases[] = {{15, scan::PGUP, 0}, {0, scan::PGDN, 15}, {11, scan::PGUP, 12}, {11, scan::PGDN, 10}};
  for (const Case& c : cases) {
    SettingsMachine m;
    m.settings().activeColors.borderFore = c.from;
    // No Enter follows below: the page keys change the active colours directly, and the run just
    // ends when the keys do.
    m.machine.key(ext(c.key));
    m.colors();
    EXPECT_EQ(m.settings().activeColors.borderFore, c.to) << c.from;
    // Shown at once in the new colour.
    EXPECT_EQ(m.colorsAt(10, 5), Colors::of(c.to, 1)) << c.from;
    const std::string number = " " + std::to_string(c.to) + " ";
    EXPECT_EQ(m.machine.text(10, 50, static_cast<int>(number.size())), number) << c.from;
  }
}

TEST_F(SettingsScreensTest, UpOnTheFirstSettingSelectsTheBackground) {
  // Up wraps from the first setting to the fifth, the background, and PgUp takes it from 1 to 2.
  machine.key(ext(scan::UP)).key(ext(scan::PGUP)).key(ENTER);
  const auto next = colors();
  ASSERT_TRUE(next);
  // Enter goes to the configuration screen itself, while Esc goes to its redraw. The frame here
  // still has the old background, as the check of row 8 shows.
  EXPECT_EQ(next->place, Place::CONFIGURATION_SCREEN);
  EXPECT_EQ(machine.video.at(15, 3).ch, 0x10);
  EXPECT_EQ(machine.video.at(10, 3).ch, ' ');
  // Labels 1 to 4 on the new background; label 5, the marker and the frame
  // lines keep the colours of the entry.
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(colorsAt(row, 5).back, 2) << row;
  EXPECT_EQ(colorsAt(15, 5), Colors::of(15, 1));
  EXPECT_EQ(colorsAt(15, 50), Colors::of(15, 1));
  EXPECT_EQ(machine.text(15, 50, 3), " 2 ");
  EXPECT_EQ(colorsAt(15, 3), Colors::of(11, 1));
  EXPECT_EQ(colorsAt(8, 3), Colors::of(11, 1));
  // The single background setting fills the second number of each of the four pairs, in the active
  // scheme and in the stored colour group alike.
  EXPECT_EQ(settings().activeColors, (ColorScheme{11, 2, 14, 2, 12, 2, 15, 2}));
  EXPECT_EQ(settings().colorColors, (ColorScheme{11, 2, 14, 2, 12, 2, 15, 2}));
}

TEST(ColorScreen, EnterStoresIntoTheGroupOfTheDisplayType) {
  struct Case {
    const char* displayType;
    bool intoMono;
    bool intoColor;
  };
  // Three types store into the monochrome group and two into the colour group. An unknown type
  // stores into neither, yet the active scheme still takes the new colours.
  const Case cases[] = {{"MDA", true, false}, {"HGC", true, false}, {"B&W", true, false},
                        {"DFT", false, true}, {"EGA", false, true}, {"XYZ", false, false}};
  for (const Case& c : cases) {
    SettingsMachine m;
    // Copied before the run, so the group that must stay untouched can be compared with its old
    // value.
    const ShellSettings before = m.settings();
    m.settings().displayType = c.displayType;
    // Setting 2 one up, then the background one down.
    m.machine.key(ext(scan::DOWN)).key(ext(scan::PGUP)).key(ext(scan::UP)).key(ext(scan::UP));
    m.machine.key(ext(scan::PGDN)).key(ENTER);
    m.colors();
    // Down and PgUp raise setting 2 from 14 to 15. Two Ups pass setting 1 and wrap to the
    // background, and PgDn lowers that from 1 to 0.
    const ColorScheme stored{11, 0, 15, 0, 12, 0, 15, 0};
    EXPECT_EQ(m.settings().monoColors, c.intoMono ? stored : before.monoColors) << c.displayType;
    EXPECT_EQ(m.settings().colorColors, c.intoColor ? stored : before.colorColors) << c.displayType;
    EXPECT_EQ(m.settings().activeColors, stored) << c.displayType;
  }
}

TEST_F(SettingsScreensTest, ColorEscRestoresTheStoredGroup) {
  settings().displayType = "MDA";
  // Setting the display type does not switch the active scheme, so the test makes the two agree.
  settings().activeColors = settings().monoColors;
  // Changes settings 1, 2 and 3, then goes up three times, past setting 1, to change the
  // background. Esc thus has several foregrounds and the shared background to undo.
  for (std::uint8_t k : {scan::PGUP, scan::DOWN, scan::PGDN, scan::DOWN, scan::PGUP, scan::UP,
                         scan::UP, scan::UP, scan::PGUP})
    machine.key(ext(k));
  machine.key(ESC);
  const auto next = colors();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(settings().activeColors, (ColorScheme{15, 8, 15, 8, 15, 8, 15, 8}));
  EXPECT_EQ(settings().monoColors, (ColorScheme{15, 8, 15, 8, 15, 8, 15, 8}));
}

TEST_F(SettingsScreensTest, DisplayTypeChoiceKeepsTheColoursInUse) {
  machine.type("92");
  const ColorScheme before = settings().activeColors;
  const auto next = run([&] { return displayTypeScreen(shell); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN);
  EXPECT_EQ(settings().displayType, "MDA");
  // Choosing MDA must not load the monochrome group: the type changes, the active scheme does not.
  EXPECT_EQ(settings().activeColors, before);
  EXPECT_EQ(machine.speaker.calls.size(), 1U);  // for the "9"
  EXPECT_EQ(machine.text(12, 9, 10), "2) IBM Mon");
}

TEST(FormatScreens, LettersChooseWrongKeysAlertAndRedraw) {
  struct Case {
    const char* what;
    bool date;
    const char* from;
    std::string typed;
    const char* expected;
    std::size_t alerts;
  };
  // Letters work in either case, and each wrong key sounds one alert. Esc leaves the format as it
  // was without an alert, whereas Enter does not confirm the present format but counts as a wrong
  // key.
  const Case cases[] = {
      {"e", true, "AMERICA", "e", "EUROPE", 0},
      {"A after a wrong key", true, "EUROPE", "xA", "AMERICA", 1},
      {"Esc", true, "EUROPE", "\x1b", "EUROPE", 0},
      {"Enter is a wrong key", true, "AMERICA", "\re", "EUROPE", 1},
      {"f", false, "24HOUR", "f", "AM/PM", 0},
      {"H after two wrong keys", false, "AM/PM", "qqH", "24HOUR", 2},
  };
  for (const Case& c : cases) {
    SettingsMachine m;
    // A reference into the settings of this case: it sets the starting format and, after the run,
    // reads the chosen one.
    std::string& format = c.date ? m.settings().dateFormat : m.settings().timeFormat;
    format = c.from;
    m.machine.type(c.typed);
    const auto next = m.run([&] { return c.date ? dateFormatScreen(m.shell) : timeFormatScreen(m.shell); });
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->place, Place::REDRAW_CONFIGURATION_SCREEN) << c.what;
    EXPECT_EQ(format, c.expected) << c.what;
    EXPECT_EQ(m.machine.speaker.calls.size(), c.alerts) << c.what;
  }
}

TEST_F(SettingsScreensTest, DateScreenLines) {
  // The wrong key comes first on purpose: the lines checked are those on screen after it, and it
  // accounts for the one alert.
  machine.type("x");
  EXPECT_EQ(run([&] { return dateFormatScreen(shell); }), std::nullopt);
  EXPECT_EQ(machine.text(7, 25, 28), "Type letter for Date Format:");
  EXPECT_EQ(machine.text(12, 27, 25), "[E] - European (DD/MM/YY)");
  EXPECT_EQ(machine.text(14, 27, 25), "[A] - American (MM/DD/YY)");
  EXPECT_EQ(colorsAt(12, 28), Colors::of(11, 1));
  EXPECT_EQ(colorsAt(12, 27), Colors::of(15, 1));
  EXPECT_EQ(machine.text(24, 22, 35), "[Esc] - Cancel / Configuration Menu");
  EXPECT_TRUE(machine.console.cursorVisible());
  EXPECT_EQ(machine.speaker.calls.size(), 1U);
}

std::vector<std::string> linesOf(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(content.substr(start, end - start));
  // After the loop start lies just behind the last CR LF, so it equals the size only if the
  // content ends in one. Empty content passes and gives no lines.
  EXPECT_EQ(start, content.size()) << "a line without CR LF";
  return lines;
}

TEST(ConfigurationSave, EscAndAnyOtherKeyLeaveTheDataFileAlone) {
  SettingsMachine m;
  m.machine.writeHostFile("C:\\ORB\\ORB.DAT", "old\r\n");
  m.settings().alertFrequency = 1000;
  // Esc brings the question about saving; x, like any key other than S, declines.
  m.machine.key(ESC).type("x");
  const auto next = m.run([&] { return redrawConfigurationScreen(m.shell); });
  ASSERT_TRUE(next);
  EXPECT_EQ(next->place, Place::MAIN_MENU);
  EXPECT_EQ(m.file("C:\\ORB\\ORB.DAT"), "old\r\n");
  // Declining does not undo the change: 1000 stays in force for the running shell, and the alert
  // below sounds with it.
  EXPECT_EQ(m.settings().alertFrequency, 1000);
  ASSERT_EQ(m.machine.speaker.calls.size(), 1U);
  EXPECT_EQ(m.machine.speaker.calls[0].front(), (Tone{1000, 0.2}));
}

TEST(ConfigurationSave, SWritesAllSettingsAndThirtyFourPositions) {
  for (const char* answer : {"S", "s"}) {
    SettingsMachine m;
    m.settings().positionCount = 20;
    m.settings().runDirectory = "R:\\";
    // Different numbers in each place make a swapped pair or group show up in the second line,
    // where the monochrome scheme comes before the colour scheme.
    m.settings().monoColors = {1, 2, 3, 4, 5, 6, 7, 0};
    m.setPosition(34, "Last", "C:\\A,B", "go");
    m.machine.key(ESC);
    m.machine.type(answer);
    const auto next = m.run([&] { return redrawConfigurationScreen(m.shell); });
    ASSERT_TRUE(next) << answer;
    EXPECT_EQ(next->place, Place::MAIN_MENU) << answer;
    const std::vector<std::string> lines = linesOf(m.file("C:\\ORB\\ORB.DAT"));
    // Seven lines of settings and 34 positions make 41. The position count of 20 set above must
    // not shorten the file, and position 34 lies beyond it.
    ASSERT_EQ(lines.size(), 41U) << answer;
    EXPECT_EQ(lines[0], "440,4,2");
    EXPECT_EQ(lines[1], "1,2,3,4,5,6,7,0,11,1,14,1,12,1,15,1");
    EXPECT_EQ(lines[6], "\"R:\\\"");
    EXPECT_EQ(lines[7], "1,\"\",\"\",\"\",\"\",\"#\"");
    // The quotes keep the comma in C:\A,B from splitting the directory into two fields.
    EXPECT_EQ(lines[40], "34,\"Last\",\"C:\\A,B\",\"go\",\"\",\"\"");
    // The mask tests the read-only bit alone, whatever other attributes the file has.
    EXPECT_EQ(m.machine.files->attributes("C:\\ORB\\ORB.DAT") & platform::attr::READ_ONLY,
              platform::attr::READ_ONLY);
    EXPECT_EQ(m.machine.text(11, 29, 17), "Saving Changes...");
    // The line character takes several bytes in UTF-8, so it is appended as a string 28 times.
    // With the two corners the top of the box covers 30 columns, 25 to 54.
    EXPECT_EQ(m.machine.text(9, 25, 30), "┌" + [] {
      std::string s;
      for (int i = 0; i < 28; ++i) s += "─";
      return s;
    }() + "┐");
  }
}

}  // namespace
}  // namespace orb
