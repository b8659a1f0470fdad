// Real message box, or the sink a test installed.
#include "platform/MessageBox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {
namespace {
MessageSink* g_sink = nullptr;
constexpr int kMinimumWidth = 200;
} // namespace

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
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // a plain OK, whatever the desktop theme adds
    // Wide enough for the caption even when the text is short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
}

} // namespace platform
