// Records window handlers.
#include "records/FrmRecord.h"

#include "forms/Controls.h"
#include "forms/FormWindow.h"
#include "platform/Today.h"
#include "records/mdlMain.h"
#include "shell/FrmIndex.h"

#include <QLocale>
#include <QPushButton>

forms::FormInstance<FrmRecord> frmRecord;

QString ScoreText(int score)
{
    const QString digits = QStringLiteral("%1").arg(std::abs(score), 3, 10, QLatin1Char('0'));
    return (score < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral("回");
}

QString DateText(double oleDate)
{
    const QDate date = platform::DateFromOleDate(oleDate);
    return date.isValid() ? QLocale::system().toString(date, QLocale::ShortFormat) : QString();
}

FrmRecord::FrmRecord()
    : Form(forms::RecordWindowLayout())
{
}

void FrmRecord::ControlsCreated(forms::FormWindow& window)
{
    for (int i = 0; i < RankCount; ++i) {
        lblName[i] = window.get<forms::Label>(QStringLiteral("lblName"), i);
        lblScore[i] = window.get<forms::Label>(QStringLiteral("lblScore"), i);
        lblDate[i] = window.get<forms::Label>(QStringLiteral("lblDate"), i);
    }
    cmdErase = window.get<QPushButton>(QStringLiteral("cmdErase"));
    cmdClose = window.get<QPushButton>(QStringLiteral("cmdClose"));
    connect(cmdErase, &QPushButton::clicked, this, &FrmRecord::cmdErase_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmRecord::cmdClose_Click);
}

void FrmRecord::ControlsDestroyed()
{
    lblName = {};
    lblScore = {};
    lblDate = {};
    cmdErase = cmdClose = nullptr;
}

void FrmRecord::Form_Load()
{
    FreshRank();
}

void FrmRecord::FreshRank()
{
    for (int i = 0; i < RankCount; ++i) {
        const RankRecord& entry = mdlMain::Ranking[i];
        lblName[i]->SetCaption(mdlMain::NameText(entry.Name));
        lblScore[i]->SetCaption(ScoreText(entry.Score));
        lblDate[i]->SetCaption(DateText(entry.Date));
    }
}

void FrmRecord::cmdErase_Click()
{
    // Only the table: the file keeps the old records until the next placement saves.
    mdlMain::ClearRecords();
    FreshRank();
}

void FrmRecord::cmdClose_Click()
{
    Unload();
    frmIndex->Show();
}
