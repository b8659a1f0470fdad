// The real message box and question, and the slot that a test's sink replaces.
#include "ui/platform/MessageBox.h"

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
    bool Ask(const QString& question) override;
};

// Wide enough for the caption even when the text is short.
void KeepCaptionRoom(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

void MessageBoxSink::Show(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QUADRIX"), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // a plain OK, whatever the desktop theme adds
    KeepCaptionRoom(box);
    box.exec();
}

bool MessageBoxSink::Ask(const QString& question)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QUADRIX"), question);
    box.setWindowModality(Qt::ApplicationModal);
    // Buttons of its own text rather than Qt's standard ones, which would speak the toolkit's language.
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    // A hasty Enter, Space or Esc keeps things as they are.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    KeepCaptionRoom(box);
    box.exec();
    return box.clickedButton() == yes;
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

bool AskQuestion(const QString& question)
{
    return MessageSinkSeam().get()->Ask(question);
}

} // namespace platform
