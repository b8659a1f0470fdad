// The folder that holds the executable, where Record.dat lives; tests point it at a temporary folder.
#pragma once

#include <QString>

namespace platform {

QString ProgramFolder();

// An empty string restores the real folder.
void SetProgramFolderForTest(const QString& folder);

} // namespace platform
