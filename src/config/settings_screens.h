// The settings screens behind the letters of the configuration screen, the
// question asked when it is left with Esc, and the save of the configuration.
#pragma once

#include "core/place.h"

namespace orb {

// Each returns to the configuration screen: the redraw below its title, or,
// after new colours were stored, the whole screen in them.
Next soundScreen(Shell& shell);
Next colorScreen(Shell& shell);
Next displayTypeScreen(Shell& shell);
Next dateFormatScreen(Shell& shell);
Next timeFormatScreen(Shell& shell);

// "Changes in Configuration?": S saves, any other key goes to the main menu
// with the changes kept in memory.
Next configurationSaveQuestion(Shell& shell);
// "Saving Changes...": ORB.DAT with all 34 positions, then the main menu.
Next saveConfiguration(Shell& shell);

}  // namespace orb
