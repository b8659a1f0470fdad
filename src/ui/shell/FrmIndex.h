// The title window: start a round, view the records, or read about the game.
#pragma once

#include "ui/forms/Form.h"

class QPushButton;

class FrmIndex : public forms::Form {
    Q_OBJECT
public:
    FrmIndex();

    void cmdStart_Click();
    void cmdRecord_Click();
    void cmdVersion_Click();

    QPushButton* cmdStart = nullptr;
    QPushButton* cmdRecord = nullptr;
    QPushButton* cmdVersion = nullptr;

protected:
    void ControlsCreated(forms::FormWindow& window) override;
    void ControlsDestroyed() override;
};

extern forms::FormInstance<FrmIndex> frmIndex;
