// Link opening through the browser-automation object.
#include "ui/shell/mdlOrvan.h"

#include "ui/platform/BrowserAutomation.h"
#include "ui/platform/MessageBox.h"

namespace mdlOrvan {

void OpenLink(const QString& url)
{
    // A fresh object every time; it is released on every return and never told to close.
    const std::unique_ptr<platform::BrowserAutomation> browser = platform::CreateBrowserAutomation();
    bool ok = browser && browser->navigate(url);
    if (ok) {
        const bool mail = url.left(7).toLower() == QStringLiteral("mailto:");
        if (!mail)
            ok = browser->setVisible(true);
    }
    if (!ok)
        platform::ShowMessage(QString::fromUtf8(kNoBrowserLine1) + QStringLiteral("\r\n") + QString::fromUtf8(kNoBrowserLine2));
}

} // namespace mdlOrvan
