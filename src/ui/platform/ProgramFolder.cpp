// Program folder lookup.
#include "ui/platform/ProgramFolder.h"

#include <QCoreApplication>

namespace platform {

Seam<std::function<QString()>>& ProgramFolderSeam()
{
    static Seam<std::function<QString()>> seam(&QCoreApplication::applicationDirPath);
    return seam;
}

QString ProgramFolder()
{
    return ProgramFolderSeam().get()();
}

} // namespace platform
