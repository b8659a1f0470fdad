// Statistics window handlers: the counts and the chart, clearing them, and the one summary a screen reader says.
#include "ui/records/StatisticsWindow.h"

#include "core/records/StatisticsStore.h"
#include "ui/forms/Controls.h"
#include "ui/forms/FormWindow.h"
#include "ui/platform/MessageBox.h"
#include "ui/records/StatisticsKeeper.h"

#include <QPushButton>

#include <algorithm>

forms::FormInstance<StatisticsWindow> statisticsWindow;

StatisticsWindow::StatisticsWindow()
    : Form(forms::StatisticsWindowLayout())
{
}

void StatisticsWindow::ControlsCreated(forms::FormWindow& window)
{
    playedValue = window.get<forms::Label>(QStringLiteral("playedValue"));
    wonValue = window.get<forms::Label>(QStringLiteral("wonValue"));
    givenUpValue = window.get<forms::Label>(QStringLiteral("givenUpValue"));
    abandonedValue = window.get<forms::Label>(QStringLiteral("abandonedValue"));
    averageValue = window.get<forms::Label>(QStringLiteral("averageValue"));
    bestValue = window.get<forms::Label>(QStringLiteral("bestValue"));
    for (int i = 0; i < kAttemptColumns; ++i)
        bars[static_cast<std::size_t>(i)] = window.get<forms::Bar>(QStringLiteral("bar"), i);
    resetButton = window.get<QPushButton>(QStringLiteral("resetButton"));
    closeButton = window.get<QPushButton>(QStringLiteral("closeButton"));
    connect(resetButton, &QPushButton::clicked, this, &StatisticsWindow::resetClicked);
    connect(closeButton, &QPushButton::clicked, this, &StatisticsWindow::closeClicked);
    // The summary, once the window's own name has been heard.
    window.announceOnOpening([] { return statistics::Summary(statistics::Store().shown()); });
}

void StatisticsWindow::Form_Load()
{
    // Other copies of the game may have counted rounds since this one last read the file.
    statistics::LoadStatistics();
    showStatistics();
}

void StatisticsWindow::showStatistics()
{
    const Statistics s = statistics::Store().shown();
    playedValue->setCaption(statistics::TimesText(s.played()));
    wonValue->setCaption(statistics::TimesText(s.won()));
    givenUpValue->setCaption(statistics::TimesText(s.givenUp));
    abandonedValue->setCaption(statistics::TimesText(s.abandoned));
    averageValue->setCaption(statistics::AverageText(s));
    bestValue->setCaption(statistics::BestText(s));
    const Count scale = *std::max_element(s.wonIn.begin(), s.wonIn.end());
    for (int i = 0; i < kAttemptColumns; ++i) {
        const Count count = s.wonIn[static_cast<std::size_t>(i)];
        forms::Bar* bar = bars[static_cast<std::size_t>(i)];
        bar->setCount(count, scale, statistics::ShortCount(count));
        bar->setAccessibleName(statistics::BarSpeech(i, count));
    }
}

void StatisticsWindow::resetClicked()
{
    if (!platform::AskYesNo(tr("統計をすべて消しますか？")))
        return;
    statistics::ResetStatistics();
    showStatistics();
    announceSummary();
}

void StatisticsWindow::closeClicked()
{
    Unload();
}

void StatisticsWindow::announceSummary()
{
    if (window())
        window()->announce(statistics::Summary(statistics::Store().shown()));
}
