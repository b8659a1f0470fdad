// Load and save of the ranking that notice another copy's save in between and merge into it.
#include "core/records/RankingStore.h"

#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordFolderLock.h"

RankingStore::RankingStore(RecordLocation location)
    : location_(std::move(location))
{
    ClearTable(table_);
}

LoadOutcome RankingStore::load()
{
    const RecordFileRead read = ReadRecordFile(location_.file);
    loaded_ = true;
    unreadable_ = read.outcome == LoadOutcome::Unreadable ? read.error : 0;
    seen_.reset();
    seenSize_ = -1;
    round_.reset();
    switch (read.outcome) {
    case LoadOutcome::Loaded:
        seen_ = read.bytes;
        seenSize_ = read.size;
        table_ = DecodeRecords(read.bytes);
        break;
    case LoadOutcome::Unreadable:
        ClearTable(table_);
        break;
    case LoadOutcome::Missing:
        // Only ever read: the first save creates the file of this store's own location.
        if (!location_.startFrom.empty()) {
            const RecordFileRead start = ReadRecordFile(location_.startFrom);
            if (start.outcome == LoadOutcome::Loaded)
                table_ = DecodeRecords(start.bytes);
            else if (start.outcome == LoadOutcome::Unreadable)
                ClearTable(table_);
        }
        break;
    }
    return read.outcome;
}

void RankingStore::erase()
{
    ClearTable(table_);
}

std::optional<int> RankingStore::placeFor(std::int16_t attempts) const
{
    return PlaceFor(table_, attempts);
}

void RankingStore::insert(const RankRecord& record, int position)
{
    InsertRecordInto(table_, record, position);
    round_ = record;
}

SaveResult RankingStore::save()
{
    const std::string& path = location_.file;
    if (!location_.folderToCreate.empty()) {
        if (const FolderResult made = CreateFolderChain(location_.folderToCreate); !made)
            return SaveResult{made.error, made.failedPath};
    }
    if (loaded_ && unreadable_ != 0)
        return SaveResult{unreadable_, path};

    const RecordFolderLock lock(FolderOf(path));
    if (lock.error() != 0)
        return SaveResult{lock.error(), path};

    // Under the lock no other copy is part way through a save, so what is on disk is final for now.
    const RecordFileRead now = ReadRecordFile(path);
    if (now.outcome == LoadOutcome::Unreadable)
        return SaveResult{now.error, path};
    RankTable toWrite = table_;
    const bool changed = loaded_ && now.outcome == LoadOutcome::Loaded
                         && (!seen_ || *seen_ != now.bytes || seenSize_ != now.size);
    if (changed) {
        // Another copy saved since: its table is the ranking now, and this round competes in it.
        toWrite = DecodeRecords(now.bytes);
        if (round_) {
            if (const std::optional<int> place = PlaceFor(toWrite, round_->Score))
                InsertRecordInto(toWrite, *round_, *place);
        }
    }

    if (lock.held())
        RemoveStaleTemporaries(path);
    std::string bytes = EncodeRecords(toWrite);
    const SaveResult saved = SaveRecordFile(path, bytes);
    if (!saved)
        return saved;
    table_ = toWrite;
    loaded_ = true;
    unreadable_ = 0;
    seenSize_ = static_cast<std::int64_t>(bytes.size());
    seen_ = std::move(bytes);
    round_.reset();
    return saved;
}
