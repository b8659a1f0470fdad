// The accessible interfaces Qt lacks for the program's own controls: labels that may be links, chart bars, and the
// announcer.
#pragma once

namespace forms {

// Installs the interfaces for the program's own widget classes; call before the first window is built.
void InstallAccessibleInterfaces();

} // namespace forms
