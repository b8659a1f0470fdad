// The ranking's routines over the program-wide store, and the name prompt.
#include "ui/records/mdlMain.h"

#include "core/platform/Cp932.h"
#include "core/records/RankingStore.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/RecordFacts.h"
#include "ui/records/FrmText.h"

#include <QDir>

#include <cstring>

namespace mdlMain {

platform::Seam<RankingStore*>& RankingSeam()
{
    // Made on first use: the location comes from the program's folder, known only once the application is.
    static RankingStore* const real = new RankingStore(ChooseRecordLocation(platform::GatherRecordFacts()));
    static platform::Seam<RankingStore*> seam(real);
    return seam;
}

RankingStore& Store()
{
    return *RankingSeam().get();
}

const RankTable& Ranking()
{
    return Store().table();
}

void ClearRecords()
{
    Store().erase();
}

void LoadRecords()
{
    Store().load();
}

QString SaveFailedMessage(const QString& path, int error)
{
    return QString::fromUtf8(kSaveFailedMessage) + QLatin1Char('\n') + QDir::toNativeSeparators(path)
           + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

void InsertRecord(const RankRecord& record, int position)
{
    Store().insert(record, position);
}

void SaveRecords()
{
    if (const SaveResult saved = Store().save(); !saved)
        platform::ShowMessage(SaveFailedMessage(QString::fromStdString(saved.path), saved.error));
}

void PlaceRecord(const RankRecord& record, int position)
{
    InsertRecord(record, position);
    SaveRecords();
}

QString InputName()
{
    frmText->ShowModal();
    const QString name = frmText->Tag;
    frmText->Unload();
    return name;
}

std::string NameBytes(const QString& name)
{
    if (auto bytes = platform::Cp932FromUtf8(name.toStdString()))
        return *bytes;
    // The dialog admits only storable characters; should one slip through, keep the rest of the name.
    std::string kept;
    for (const QChar c : name)
        if (auto bytes = platform::Cp932FromUtf8(QString(c).toStdString()))
            kept += *bytes;
    return kept;
}

QString NameText(const std::string& bytes)
{
    return QString::fromStdString(platform::Utf8FromCp932Lossy(bytes));
}

} // namespace mdlMain
