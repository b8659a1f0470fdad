// Game window handlers: key presses and mouse on digits as edits of the round, blink, judging and the win sequence.
#include "ui/game/FrmGame.h"

#include "core/records/RankingStore.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FormWindow.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/Random.h"
#include "ui/platform/Today.h"
#include "ui/records/FrmRecord.h"
#include "ui/records/mdlMain.h"

#include <QPushButton>
#include <QTimer>

forms::FormInstance<FrmGame> frmGame;

namespace {
constexpr int kBlinkMs = 250;
const QString kRepeatedDigitMessage = QStringLiteral("同じ数字を使ってはいけません");
const QString kWinMessage = QStringLiteral("正解です。");
} // namespace

FrmGame::FrmGame()
    : Form(forms::GameWindowLayout())
{
}

void FrmGame::ControlsCreated(forms::FormWindow& window)
{
    for (int i = 0; i < Round::Positions; ++i) {
        lblNumber[i] = window.get<forms::Label>(QStringLiteral("lblNumber"), i);
        linCursor[i] = window.get<forms::LineControl>(QStringLiteral("linCursor"), i);
        connect(lblNumber[i], &forms::Label::mouseDown, this, [this, i](Qt::MouseButton button) { lblNumber_MouseDown(i, button); });
    }
    lblResult = window.get<forms::Label>(QStringLiteral("lblResult"));
    lblCount = window.get<forms::Label>(QStringLiteral("lblCount"));
    cmdJudg = window.get<QPushButton>(QStringLiteral("cmdJudg"));
    tmrCursor = window.get<QTimer>(QStringLiteral("tmrCursor"));
    connect(cmdJudg, &QPushButton::clicked, this, &FrmGame::cmdJudg_Click);
    connect(tmrCursor, &QTimer::timeout, this, &FrmGame::tmrCursor_Timer);
    connect(&window, &forms::FormWindow::keyDown, this, [this](int keyCode) { Form_KeyDown(keyCode, 0); });
    // The round's first position, once the window's own name has been heard.
    window.announceOnOpening([this] { return positionSpeech(); });
}

void FrmGame::Form_Load()
{
    tmrCursor->start(kBlinkMs);
    PlayRecord.Date = platform::TodayOleDate();
    PlayRecord.Name.clear();
    PlayRecord.Score = 0;
    MakeNumber();
    FreshScreen();
}

void FrmGame::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    const KeyAction key = KeyActionFor(KeyCode);
    round.Apply(key);
    FreshScreen();
    // A move says where the mark is now and the digit there; a change says the new digit.
    switch (key.action) {
    case RoundAction::CursorLeft:
    case RoundAction::CursorRight:
        announce(positionSpeech());
        break;
    case RoundAction::DigitUp:
    case RoundAction::DigitDown:
    case RoundAction::DigitSet:
        announce(digitSpeech());
        break;
    case RoundAction::None:
        break;
    }
}

void FrmGame::lblNumber_MouseDown(int Index, Qt::MouseButton Button)
{
    setCursor(Index);
    if (Button == Qt::LeftButton)
        round.DigitUp();
    else if (Button == Qt::RightButton)
        round.DigitDown();
    FreshScreen();
    announce(positionSpeech());
}

void FrmGame::tmrCursor_Timer()
{
    for (const auto& line : linCursor)
        line->setDrawn(false);
    BlinkOn = !BlinkOn;
    if (BlinkOn)
        linCursor[round.CursorPos]->setDrawn(true);
    // Keeps Enter and Space on the judge button whatever was clicked; harmless while a modal box is open.
    cmdJudg->setFocus(Qt::OtherFocusReason);
}

void FrmGame::cmdJudg_Click()
{
    Judgment();
}

void FrmGame::setCursor(int Index)
{
    round.SetCursor(Index);
}

void FrmGame::FreshScreen()
{
    for (int i = 0; i < Round::Positions; ++i)
        lblNumber[i]->setCaption(QString::number(round.InputNumber[i]));
    lblCount->setCaption(QStringLiteral("現在%1回").arg(PlayRecord.Score));
}

QString FrmGame::positionSpeech() const
{
    return QStringLiteral("%1桁目 %2").arg(round.CursorPos + 1).arg(round.InputNumber[round.CursorPos]);
}

QString FrmGame::digitSpeech() const
{
    return QString::number(round.InputNumber[round.CursorPos]);
}

void FrmGame::announce(const QString& text)
{
    if (window())
        window()->announce(text);
}

void FrmGame::MakeNumber()
{
    round.MakeNumber(platform::ProgramRandom());
}

void FrmGame::Judgment()
{
    const Round::Judged judged = round.Judgment(PlayRecord.Score);
    if (judged.outcome == Round::Outcome::RepeatedDigit) {
        platform::ShowMessage(kRepeatedDigitMessage);
        return;
    }
    PlayRecord.Score = judged.attempts;
    lblResult->setCaption(QString::fromStdString(judged.text));
    FreshScreen();
    announce(lblResult->caption() + QStringLiteral("、") + lblCount->caption());
    if (!judged.wins)
        return;

    platform::ShowMessage(kWinMessage);
    ProcRank();
    frmRecord->Show();
    Unload();
}

void FrmGame::ProcRank()
{
    const std::optional<int> place = mdlMain::Store().placeFor(PlayRecord.Score);
    if (!place)
        return;
    PlayRecord.Name = mdlMain::NameBytes(mdlMain::InputName());
    mdlMain::PlaceRecord(PlayRecord, *place);
}
