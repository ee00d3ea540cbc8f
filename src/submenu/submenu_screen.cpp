#include "submenu/submenu_screen.h"

// Placeholder until the screen is built.
namespace orb {

Next showSubmenuScreen(Shell&, int) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
