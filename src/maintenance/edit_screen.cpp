#include "maintenance/edit_screen.h"

// Placeholder until the screen is built.
namespace orb {

Next openEditScreen(Shell&, int) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
