#include "core/launch.h"

// Placeholder bodies while the run cycle is being built.
namespace orb {

Next launchPosition(Shell&, int) { return Next::to(Place::MAIN_MENU); }
Next launchEntry(Shell&, const LaunchRequest&) { return Next::to(Place::MAIN_MENU); }
std::optional<Next> askPassword(Shell&) { return std::nullopt; }
std::optional<Next> askSaveChanges(Shell&) { return std::nullopt; }

}  // namespace orb
