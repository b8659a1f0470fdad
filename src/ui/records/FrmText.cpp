// Name dialog handlers and the rule for what the name box admits.
#include "ui/records/FrmText.h"

#include "core/platform/Cp932.h"
#include "ui/forms/FormWindow.h"
#include "ui/platform/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

forms::FormInstance<FrmText> frmText;

namespace {

// Admits only what the ranking file can store, so the name shown is the name kept. Applies to typing,
// pasting and input-method text alike.
class Cp932Validator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return platform::IsCp932Encodable(input.toStdString()) ? Acceptable : Invalid;
    }
};

} // namespace

bool IsBlankName(const QString& name)
{
    for (const QChar c : name)
        if (c != u' ' && c != u'\u3000')
            return false;
    return true;
}

FrmText::FrmText()
    : Form(forms::NameDialogLayout())
{
}

void FrmText::ControlsCreated(forms::FormWindow& window)
{
    Tag.clear();
    txtName = window.get<QLineEdit>(QStringLiteral("txtName"));
    cmdOK = window.get<QPushButton>(QStringLiteral("cmdOK"));
    txtName->setValidator(new Cp932Validator(txtName));
    connect(cmdOK, &QPushButton::clicked, this, &FrmText::cmdOK_Click);
}

void FrmText::cmdOK_Click()
{
    const QString text = txtName->text();
    if (IsBlankName(text)) {
        platform::ShowMessage(QString::fromUtf8(kBlankNameMessage));
        return;
    }
    Tag = text; // as typed, spaces included
    Hide();
}
