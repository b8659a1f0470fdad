// The real question box: はい and いいえ, and only a deliberate はい says yes.
#include "ui/platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

struct AnswerCase {
    const char* label;
    std::function<void(QMessageBox& box, QPushButton* yes)> answer;
    bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.label; }

class Question : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Question, OnlyHaiSaysYes)
{
    QString caption, text;
    QStringList buttons;
    QString focused;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        QPushButton* yes = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (button->text() == "はい")
                yes = qobject_cast<QPushButton*>(button);
        }
        focused = box->defaultButton() ? box->defaultButton()->text() : QString();
        ASSERT_NE(yes, nullptr);
        GetParam().answer(*box, yes);
    });
    const bool said = platform::AskYesNo(QStringLiteral("統計をすべて消しますか？"));
    EXPECT_EQ(said, GetParam().yes);
    EXPECT_EQ(caption, "QUADRIX");
    EXPECT_EQ(text, "統計をすべて消しますか？");
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"いいえ", "はい"}));
    EXPECT_EQ(focused, "いいえ");
}

INSTANTIATE_TEST_SUITE_P(Answers, Question,
    ::testing::Values(AnswerCase{"Enter", [](QMessageBox& box, QPushButton*) { QTest::keyClick(&box, Qt::Key_Return); }, false},
                      AnswerCase{"Esc", [](QMessageBox& box, QPushButton*) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
                      AnswerCase{"CloseBox", [](QMessageBox& box, QPushButton*) { box.close(); }, false},
                      AnswerCase{"ClickOnHai", [](QMessageBox&, QPushButton* yes) { QTest::mouseClick(yes, Qt::LeftButton); }, true},
                      AnswerCase{"SpaceOnHai",
                                 [](QMessageBox&, QPushButton* yes) {
                                     yes->setFocus();
                                     QTest::keyClick(yes, Qt::Key_Space);
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
