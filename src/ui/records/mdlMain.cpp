// The ranking table and its file routines, and the name prompt.
#include "ui/records/mdlMain.h"

#include "core/platform/Cp932.h"
#include "ui/platform/MessageBox.h"
#include "ui/platform/RecordFacts.h"
#include "ui/records/FrmText.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordKeeper.h"
#include "core/records/RecordLocation.h"

#include <QDir>

#include <cstring>

namespace mdlMain {

RankTable Ranking;

namespace {
// What this copy read from and wrote to Record.dat, so that a save keeps another copy's entries.
RecordKeeper g_keeper;
} // namespace

QString RecordPath()
{
    return QString::fromStdString(ChooseRecordLocation(platform::GatherRecordFacts()).file);
}

void ClearRecords()
{
    ClearTable(Ranking);
}

void LoadRecords()
{
    const RecordLocation where = ChooseRecordLocation(platform::GatherRecordFacts());
    // A per-user copy that has never saved starts from the table beside the program, if there is one. That
    // file is only ever read, so the keeper does not track it: the first save creates the per-user file.
    if (g_keeper.load(where.file, Ranking) == LoadOutcome::Missing && !where.startFrom.empty())
        LoadRecordFile(where.startFrom, Ranking);
}

QString SaveFailedMessage(const QString& path, int error)
{
    return QString::fromUtf8(kSaveFailedMessage) + QLatin1Char('\n') + QDir::toNativeSeparators(path)
           + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

void SaveRecords()
{
    const RecordLocation where = ChooseRecordLocation(platform::GatherRecordFacts());
    if (!where.folderToCreate.empty()) {
        if (const FolderResult made = CreateFolderChain(where.folderToCreate); !made) {
            platform::ShowMessage(SaveFailedMessage(QString::fromStdString(made.failedPath), made.error));
            return;
        }
    }
    const QString path = QString::fromStdString(where.file);
    if (const SaveResult saved = g_keeper.save(where.file, Ranking); !saved)
        platform::ShowMessage(SaveFailedMessage(path, saved.error));
}

void InsertRecord(const RankRecord& record, int position)
{
    InsertRecordInto(Ranking, record, position);
    g_keeper.notePlaced(record);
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
