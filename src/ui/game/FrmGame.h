// The game window: one round, played with keys and mouse under a blinking cursor mark.
#pragma once

#include "core/game/Round.h"
#include "core/records/RankRecord.h"
#include "ui/forms/Form.h"

#include <QPointer>

#include <array>

class QPushButton;
class QTimer;

namespace forms {
class Label;
class LineControl;
} // namespace forms

class FrmGame : public forms::Form {
    Q_OBJECT
public:
    FrmGame();

    // Handlers.
    void Form_KeyDown(int KeyCode, int Shift);
    void lblNumber_MouseDown(int Index, Qt::MouseButton Button);
    void tmrCursor_Timer();
    void cmdJudg_Click();

    // Procedures.
    void setCursor(int Index);
    void FreshScreen();
    void MakeNumber();
    void Judgment();
    void ProcRank();

    // What the screen reader says: the marked position and its digit, the marked digit alone.
    QString positionSpeech() const;
    QString digitSpeech() const;

    // Members: they survive an unload, so the next round starts from the last guess.
    Round round; // AnswerNumber, InputNumber, CursorPos
    RankRecord PlayRecord;
    bool BlinkOn = false;

    // Controls, present while loaded.
    std::array<QPointer<forms::Label>, Round::Positions> lblNumber;
    std::array<QPointer<forms::LineControl>, Round::Positions> linCursor;
    QPointer<forms::Label> lblResult;
    QPointer<forms::Label> lblCount;
    QPointer<QPushButton> cmdJudg;
    QPointer<QTimer> tmrCursor;

protected:
    void ControlsCreated(forms::FormWindow& window) override;
    void Form_Load() override;

private:
    void announce(const QString& text);
};

extern forms::FormInstance<FrmGame> frmGame;
