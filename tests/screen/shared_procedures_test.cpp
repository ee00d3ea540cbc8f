/*
 * Checks the alert sound and the mouse polling against the scripted speaker and mouse of a
 * ShellFixture. The speaker keeps each call as a list of tones, so the tests see how tones were
 * grouped as well as what they were. Mouse tests press or move first and then compare the report
 * of the next poll, which also changes state: it uses up the presses and shows the pointer.
 */
#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "screen/shared_procedures.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Tone;

class SharedProceduresTest : public ::testing::Test, public testing::ShellFixture {};

TEST_F(SharedProceduresTest, AlertSoundQueuesItsTonesInOneCall) {
  struct Case {
    const char* what;
    int frequency, duration, repeats;
    std::vector<std::vector<Tone>> expected;  // the speaker's calls
  };
  // With more than one repeat, each repeat is the frequency and then one and a half times it, for
  // a twentieth of the duration each: 440 and 660, 4 / 20 = 0.2. A single repeat gives one tone of
  // 4 / 10 = 0.4. For 441 the second tone is 661.5, which rounds to 662.
  const Case cases[] = {
      {"two pairs of a tenth of the duration each", 440, 4, 2,
       {{{440, 0.2}, {660, 0.2}, {440, 0.2}, {660, 0.2}}}},
      {"one tone of a tenth of the duration", 440, 4, 1, {{{440, 0.4}}}},
      {"half a hertz goes to the even neighbour", 441, 4, 2,
       {{{441, 0.2}, {662, 0.2}, {441, 0.2}, {662, 0.2}}}},
      {"duration 0 still queues, without sound", 440, 0, 2,
       {{{440, 0.0}, {660, 0.0}, {440, 0.0}, {660, 0.0}}}},
      {"no repeats, nothing", 440, 4, 0, {}},
      {"negative repeats, nothing", 440, 4, -3, {}},
      {"no repeats never checks the frequency", 30, 4, 0, {}},
  };
  for (const Case& c : cases) {
    // The cases share one machine, so the calls of the previous case must go first.
    machine.speaker.calls.clear();
    alertSound(shell, c.frequency, c.duration, c.repeats);
    EXPECT_EQ(machine.speaker.calls, c.expected) << c.what;
  }
}

TEST_F(SharedProceduresTest, AlertSoundWithoutValuesUsesTheSettings) {
  shell.settings.alertFrequency = 1000;
  shell.settings.alertDuration = 10;
  shell.settings.alertRepeats = 1;
  alertSound(shell);
  EXPECT_EQ(machine.speaker.calls, (std::vector<std::vector<Tone>>{{{1000, 1.0}}}));
}

TEST_F(SharedProceduresTest, AFrequencyBelow37HzIsIllegalFunctionCall) {
  try {
    alertSound(shell, 30, 4, 2);
    FAIL() << "no error for 30 Hz";
  } catch (const platform::DosError& e) {
    EXPECT_EQ(e.code(), platform::err::ILLEGAL_FUNCTION_CALL);
  }
  // The frequency is checked before anything is queued, so a refused alert leaves no half-played
  // sound. 37 is the lowest value accepted.
  EXPECT_TRUE(machine.speaker.calls.empty());
  alertSound(shell, 37, 4, 1);
  EXPECT_EQ(machine.speaker.calls.size(), 1U);
}

TEST_F(SharedProceduresTest, PollReportsPressesSinceThePreviousPollOnce) {
  machine.mouse.press(0);
  machine.mouse.press(0);
  // Two presses before one poll make a single report, and the poll clears them for the next.
  MouseReport first = pollMouse(shell);
  EXPECT_TRUE(first.leftPressed);
  EXPECT_FALSE(first.rightPressed);
  MouseReport second = pollMouse(shell);
  EXPECT_FALSE(second.leftPressed);

  machine.mouse.press(1);
  MouseReport right = pollMouse(shell);
  EXPECT_FALSE(right.leftPressed);
  EXPECT_TRUE(right.rightPressed);
}

TEST_F(SharedProceduresTest, PollGivesThePointersCell) {
  struct Case {
    int row, column;
  };
  // Opposite corners and a middle cell of the 25 by 80 screen; rows and columns count from 1.
  for (const Case c : {Case{1, 1}, Case{25, 80}, Case{12, 40}}) {
    machine.mouse.moveTo(c.row, c.column);
    const MouseReport r = pollMouse(shell);
    EXPECT_EQ(r.row, c.row);
    EXPECT_EQ(r.column, c.column);
  }
}

TEST_F(SharedProceduresTest, PollShowsThePointerUntilHidden) {
  EXPECT_FALSE(machine.mouse.visible());
  pollMouse(shell);
  EXPECT_TRUE(machine.mouse.visible());
  hideMousePointer(shell);
  EXPECT_FALSE(machine.mouse.visible());
}

}  // namespace
}  // namespace orb
