// Title window handlers.
#include "ui/shell/FrmIndex.h"

#include "ui/forms/FormWindow.h"
#include "ui/game/FrmGame.h"
#include "ui/records/FrmRecord.h"
#include "ui/shell/FrmVersion.h"

#include <QPushButton>

forms::FormInstance<FrmIndex> frmIndex;

FrmIndex::FrmIndex()
    : Form(forms::TitleWindowLayout())
{
}

void FrmIndex::ControlsCreated(forms::FormWindow& window)
{
    cmdStart = window.get<QPushButton>(QStringLiteral("cmdStart"));
    cmdRecord = window.get<QPushButton>(QStringLiteral("cmdRecord"));
    cmdVersion = window.get<QPushButton>(QStringLiteral("cmdVersion"));
    connect(cmdStart, &QPushButton::clicked, this, &FrmIndex::cmdStart_Click);
    connect(cmdRecord, &QPushButton::clicked, this, &FrmIndex::cmdRecord_Click);
    connect(cmdVersion, &QPushButton::clicked, this, &FrmIndex::cmdVersion_Click);
}

void FrmIndex::cmdStart_Click()
{
    // The game window comes up before this one goes, so a window is loaded throughout.
    frmGame->Show();
    Unload();
}

void FrmIndex::cmdRecord_Click()
{
    Unload();
    frmRecord->Show();
}

void FrmIndex::cmdVersion_Click()
{
    frmVersion->ShowModal();
}
