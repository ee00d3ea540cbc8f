#include "maintenance/move_swap.h"

// Placeholder until the screens are built.
namespace orb {

Next movePositions(Shell&) { return Next::to(Place::MAIN_MENU); }
Next swapPositions(Shell&) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
