#include "maintenance/print_out.h"

// Placeholder until the screen is built.
namespace orb {

Next printOutScreen(Shell&) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
