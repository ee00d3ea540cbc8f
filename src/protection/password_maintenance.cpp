#include "protection/password_maintenance.h"

// Placeholder until the screen is built.
namespace orb {

Next passwordMaintenanceMenu(Shell&) { return Next::to(Place::MAIN_MENU); }

}  // namespace orb
