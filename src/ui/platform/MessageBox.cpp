// The real message box, and the slot that a test's sink replaces.
#include "ui/platform/MessageBox.h"

#include "ui/platform/DialogOwner.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {
namespace {
constexpr int kMinimumWidth = 200;

class MessageBoxSink final : public MessageSink {
public:
    void Show(const QString& text) override;
};

void MessageBoxSink::Show(const QString& text)
{
    // Owned by the window it speaks for: the window system keeps it over that window, and Qt centres it there.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QUADRIX"), text, QMessageBox::Ok, DialogOwner());
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // a plain OK, whatever the desktop theme adds
    // Wide enough for the caption even when the text is short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
}
} // namespace

Seam<MessageSink*>& MessageSinkSeam()
{
    static MessageBoxSink box;
    static Seam<MessageSink*> seam(&box);
    return seam;
}

void ShowMessage(const QString& text)
{
    MessageSinkSeam().get()->Show(text);
}

} // namespace platform
