// The title window: start a round, view the records, or read about the game.
#pragma once

#include "ui/forms/Form.h"

#include <QPointer>

class QPushButton;

class FrmIndex : public forms::Form {
    Q_OBJECT
public:
    FrmIndex();

    void cmdStart_Click();
    void cmdRecord_Click();
    void cmdVersion_Click();

    QPointer<QPushButton> cmdStart;
    QPointer<QPushButton> cmdRecord;
    QPointer<QPushButton> cmdVersion;

protected:
    void ControlsCreated(forms::FormWindow& window) override;
};

extern forms::FormInstance<FrmIndex> frmIndex;
