// Texts the shell shows while it works reach the terminal before the work is
// done, where the next screen would cover them at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/settings_screens.h"
#include "core/main_menu.h"
#include "maintenance/setup_save.h"
#include "protection/password_maintenance.h"
#include "support/shell_fixture.h"

namespace orb {
namespace {

using platform::Key;
namespace scan = platform::scan;

struct WorkingMachine : testing::ShellFixture {
  WorkingMachine() { machine.files->changeDirectory("C:\\ORB"); }
};

TEST(WorkingTexts, ReachTheTerminalBeforeTheWorkIsDone) {
  struct Case {
    const char* what;
    std::function<void(WorkingMachine&)> prepare;
    std::function<Next(Shell&)> screen;
    int row, column;
    std::string text;
    const char* written;  // the file the work writes
  };
  const Case cases[] = {
      {"the main menu's save", [](WorkingMachine& m) { m.machine.type("s"); },
       [](Shell& s) {
         redrawMainMenu(s);
         return saveNewSetup(s);
       },
       11, 29, "Saving Current Setup...", "C:\\ORB\\ORB.DAT"},
      {"the setup save", [](WorkingMachine&) {}, [](Shell& s) { return saveNewSetup(s); }, 11, 29,
       "Saving New Setup...", "C:\\ORB\\ORB.DAT"},
      {"the configuration save", [](WorkingMachine&) {},
       [](Shell& s) { return saveConfiguration(s); }, 11, 29, "Saving Changes...", "C:\\ORB\\ORB.DAT"},
      {"the export of the violation log",
       [](WorkingMachine& m) {
         m.machine.writeHostFile("C:\\ORB\\pwlog.orb", "Unauthorized Access Attempted\r\n");
         m.machine.type("r").key(Key::extended(scan::ALT_F));
       },
       [](Shell& s) { return passwordMaintenanceMenu(s); }, 21, 3, "Writing PASSWORD.LOG file ...",
       "C:\\ORB\\PASSWORD.LOG"},
  };
  for (const Case& c : cases) {
    WorkingMachine m;
    c.prepare(m);
    bool shownBeforeTheWrite = false;
    // Video memory at a present is what the terminal is sent.
    m.machine.display.onPresent = [&] {
      const int length = static_cast<int>(c.text.size());
      if (m.machine.text(c.row, c.column, length) == c.text && !m.exists(c.written))
        shownBeforeTheWrite = true;
    };
    m.run([&] { return c.screen(m.shell); });
    EXPECT_TRUE(shownBeforeTheWrite) << c.what;
    EXPECT_TRUE(m.exists(c.written)) << c.what;
  }
}

}  // namespace
}  // namespace orb
