// The statistics routines over the program-wide store, and the texts the statistics are shown and told in.
#include "ui/records/StatisticsKeeper.h"

#include "core/records/RankingStore.h"
#include "core/records/StatisticsStore.h"
#include "ui/platform/MessageBox.h"
#include "ui/records/mdlMain.h"

#include <QDir>
#include <QStringList>

#include <cstring>

namespace statistics {

platform::Seam<StatisticsStore*>& StoreSeam()
{
    // Made on first use, beside the ranking's file, which is chosen once the application is there.
    static StatisticsStore* const real = new StatisticsStore(StatisticsBeside(mdlMain::Store().location()));
    static platform::Seam<StatisticsStore*> seam(real);
    return seam;
}

StatisticsStore& Store()
{
    return *StoreSeam().get();
}

void LoadStatistics()
{
    Store().load();
    TellNotices();
}

void RefreshStatistics()
{
    LoadStatistics();
}

void RoundEnded(RoundEnd how, int attempts)
{
    if (Store().count(how, attempts))
        Store().save(mdlMain::PaintWhileWaiting);
}

void ResetStatistics()
{
    Store().reset(mdlMain::PaintWhileWaiting);
    TellNotices();
}

void TellNotices()
{
    QStringList texts;
    for (const StatisticsNotice& notice : Store().takeNotices())
        texts << NoticeText(notice);
    if (!texts.isEmpty())
        platform::ShowMessage(texts.join(QStringLiteral("\n\n")));
}

QString NoticeText(const StatisticsNotice& notice)
{
    const QString path = QDir::toNativeSeparators(QString::fromStdString(notice.path));
    const QString reason = mdlMain::ProblemText(notice.problem, notice.error);
    switch (notice.kind) {
    case StatisticsNotice::Kind::SetAside:
        return QStringLiteral("統計のファイルが壊れていたため、別の名前で残しました。統計は新しく数え直します。\n%1").arg(path);
    case StatisticsNotice::Kind::Unreadable:
        return QStringLiteral("統計のファイルを読めないため、統計を保存できません。ファイルはそのまま残します。\n%1: %2")
            .arg(path, reason);
    case StatisticsNotice::Kind::Newer:
        return QStringLiteral("統計のファイルは新しいバージョンのQUADRIXで書かれたため、統計を保存できません。"
                              "ファイルはそのまま残します。\n%1")
            .arg(path);
    case StatisticsNotice::Kind::SaveFailed:
        return QStringLiteral("統計を保存できませんでした。次の保存でもう一度試みます。\n%1: %2").arg(path, reason);
    }
    return {};
}

QString TimesText(Count count)
{
    return QStringLiteral("%1回").arg(count);
}

QString AverageText(const Statistics& s)
{
    const std::optional<double> average = s.average();
    return average ? QStringLiteral("%1回").arg(*average, 0, 'f', 1) : QStringLiteral("なし");
}

QString BestText(const Statistics& s)
{
    return s.won() == 0 ? QStringLiteral("なし") : TimesText(s.best);
}

QString ShortCount(Count count)
{
    struct Unit {
        Count size;
        const char16_t* name;
    };
    static const Unit units[] = {{10'000'000'000'000'000ull, u"京"}, {1'000'000'000'000ull, u"兆"},
                                 {100'000'000ull, u"億"}, {10'000ull, u"万"}};
    for (const Unit& unit : units)
        if (count >= unit.size)
            return QString::number(count / unit.size) + QString::fromUtf16(unit.name);
    return QString::number(count);
}

QString BarSpeech(int column, Count count)
{
    const QString attempts = column + 1 < kAttemptColumns ? QStringLiteral("%1回").arg(column + 1)
                                                          : QStringLiteral("%1回以上").arg(kAttemptColumns);
    return QStringLiteral("%1: %2ゲーム").arg(attempts).arg(count);
}

QString Summary(const Statistics& s)
{
    QString line = QStringLiteral("%1回遊んで%2回正解").arg(s.played()).arg(s.won());
    if (s.won() != 0)
        line += QStringLiteral("、平均%1、最少%2").arg(AverageText(s), BestText(s));
    return line;
}

} // namespace statistics
