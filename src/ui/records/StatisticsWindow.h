// The statistics window: every finished round counted, and a chart of the attempts the won rounds took.
#pragma once

#include "core/records/Statistics.h"
#include "ui/forms/Form.h"

#include <QPointer>

#include <array>

class QPushButton;

namespace forms {
class Bar;
class Label;
} // namespace forms

class StatisticsWindow : public forms::Form {
    Q_OBJECT
public:
    StatisticsWindow();

    void closeClicked();
    // Asks first; clears and saves only on はい.
    void resetClicked();
    // Fills the values and the chart from the statistics.
    void showStatistics();

    QPointer<forms::Label> playedValue;
    QPointer<forms::Label> wonValue;
    QPointer<forms::Label> givenUpValue;
    QPointer<forms::Label> abandonedValue;
    QPointer<forms::Label> averageValue;
    QPointer<forms::Label> bestValue;
    std::array<QPointer<forms::Bar>, kAttemptColumns> bars;
    QPointer<QPushButton> resetButton;
    QPointer<QPushButton> closeButton;

protected:
    void ControlsCreated(forms::FormWindow& window) override;
    void Form_Load() override;

private:
    void announceSummary();
};

extern forms::FormInstance<StatisticsWindow> statisticsWindow;
