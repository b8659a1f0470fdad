// Program folder lookup.
#include "platform/ProgramFolder.h"

#include <QCoreApplication>

namespace platform {
namespace {
QString g_override;
}

void SetProgramFolderForTest(const QString& folder)
{
    g_override = folder;
}

QString ProgramFolder()
{
    return g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
}

} // namespace platform
