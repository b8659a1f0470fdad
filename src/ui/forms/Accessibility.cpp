// Accessible names, descriptions and roles of the windows' controls, keyed by window and control.
#include "ui/forms/Accessibility.h"

#include "ui/forms/Announcer.h"
#include "ui/forms/Controls.h"

#include <QAccessibleWidget>
#include <QHash>

namespace forms {
namespace {

using Table = QHash<QString, AccessibleText>;

Table MakeTable()
{
    Table t;
    auto add = [&t](const QString& window, const QString& key, AccessibleText text) {
        t.insert(window + QLatin1Char('/') + key, std::move(text));
    };
    const auto indexed = [](const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); };

    add(QStringLiteral("frmIndex"), QStringLiteral("cmdStart"), {{}, QStringLiteral("ゲームを始めます")});
    add(QStringLiteral("frmIndex"), QStringLiteral("cmdRecord"), {{}, QStringLiteral("成績を表示します")});
    add(QStringLiteral("frmIndex"), QStringLiteral("cmdVersion"), {{}, QStringLiteral("バージョン情報を表示します")});

    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("frmGame"), indexed("lblNumber", i), {{}, QStringLiteral("%1桁目").arg(i + 1)});
    add(QStringLiteral("frmGame"), QStringLiteral("lblResult"), {{}, QStringLiteral("判定結果")});
    add(QStringLiteral("frmGame"), QStringLiteral("lblCount"), {{}, QStringLiteral("判定回数")});
    add(QStringLiteral("frmGame"), QStringLiteral("cmdJudg"), {{}, QStringLiteral("入力した数字を判定します")});

    for (int i = 0; i < 5; ++i) {
        const QString place = QStringLiteral("%1位").arg(i + 1);
        add(QStringLiteral("frmRecord"), indexed("Label1", i), {{}, QStringLiteral("順位")});
        add(QStringLiteral("frmRecord"), indexed("lblName", i), {{}, place + QStringLiteral("の名前")});
        add(QStringLiteral("frmRecord"), indexed("lblScore", i), {{}, place + QStringLiteral("の回数")});
        add(QStringLiteral("frmRecord"), indexed("lblDate", i), {{}, place + QStringLiteral("の日付")});
    }
    add(QStringLiteral("frmRecord"), QStringLiteral("cmdClose"), {{}, QStringLiteral("タイトルに戻ります")});
    add(QStringLiteral("frmRecord"), QStringLiteral("cmdErase"), {{}, QStringLiteral("成績をすべて消します")});

    add(QStringLiteral("frmText"), QStringLiteral("txtName"), {QStringLiteral("名前（3文字以内）"), {}});
    add(QStringLiteral("frmText"), QStringLiteral("cmdOK"), {{}, QStringLiteral("名前を決定します")});

    add(QStringLiteral("frmVersion"), QStringLiteral("lblMail"), {{}, QStringLiteral("メールを送ります"), true});
    add(QStringLiteral("frmVersion"), QStringLiteral("lblHtml"), {{}, QStringLiteral("ホームページを開きます"), true});
    return t;
}

// Labels: their text (or the name given), the role of static text or of a link, and a press action for links.
// Everything is looked up on each call: Qt creates the interface as soon as the label's first text is set,
// before the window has told the label what it is.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(Label* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    Label* label() const { return static_cast<Label*>(widget()); }

    QAccessible::Role role() const override { return label()->IsLink() ? QAccessible::Link : QAccessible::StaticText; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->Caption();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->IsLink())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && label()->IsLink())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (className == QLatin1String(Label::staticMetaObject.className()))
        return new LabelAccessible(static_cast<Label*>(object));
    return nullptr;
}

} // namespace

const AccessibleText* AccessibleTextFor(const QString& window, const QString& key)
{
    static const Table table = MakeTable();
    const auto it = table.constFind(window + QLatin1Char('/') + key);
    return it == table.cend() ? nullptr : &*it;
}

void InstallAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

} // namespace forms
