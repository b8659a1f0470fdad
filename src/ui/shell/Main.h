// The program's start-up procedure.
#pragma once

namespace mdlMain {

// The ranking from Record.dat, then the title window; returns once the title window is shown.
void Main();

} // namespace mdlMain
