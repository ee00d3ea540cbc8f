// Whether the terminal in use can report the mouse, for a machine whose
// mouse is "auto".
#pragma once

namespace platform::host {

// A terminal family known to report it (xterm, screen, tmux, rxvt and their
// kin), or a terminal description that names a mouse key.
bool terminalReportsMouse();

}  // namespace platform::host
