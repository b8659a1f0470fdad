// Link opening through the browser-automation object.
#include "ui/shell/mdlOrvan.h"

#include "ui/platform/BrowserAutomation.h"
#include "ui/platform/MessageBox.h"

namespace mdlOrvan {

void OpenLink(const QString& url)
{
    // A fresh object every time; it is released on every return and never told to close. The desktop's
    // handler shows a web page or a new mail itself, so nothing further is asked of it.
    const std::unique_ptr<platform::BrowserAutomation> browser = platform::CreateBrowserAutomation();
    if (!browser || !browser->navigate(url))
        platform::ShowMessage(QString::fromUtf8(kNoBrowserLine1) + QLatin1Char('\n') + QString::fromUtf8(kNoBrowserLine2));
}

} // namespace mdlOrvan
