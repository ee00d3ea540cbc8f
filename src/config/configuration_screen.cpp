#include "config/configuration_screen.h"

// Placeholder until the screens are built.
namespace orb {

Next showConfigurationScreen(Shell&) { return Next::to(Place::MAIN_MENU); }
Next redrawConfigurationScreen(Shell&) { return Next::to(Place::MAIN_MENU); }
Next setRunTimeDirectory(Shell&) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
