// Real message box, or the sink a test installed.
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace platform {
namespace {
MessageSink* g_sink = nullptr;
}

void SetMessageSink(MessageSink* sink)
{
    g_sink = sink;
}

void ShowMessage(const QString& text)
{
    if (g_sink) {
        g_sink->Show(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QUADRIX"), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace platform
