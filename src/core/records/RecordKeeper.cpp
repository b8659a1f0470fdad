// Load and save of Record.dat that notice another copy's save in between and merge into it.
#include "core/records/RecordKeeper.h"

#include "core/records/RecordCodec.h"
#include "core/records/RecordFolderLock.h"

LoadOutcome RecordKeeper::load(const std::string& path, RankTable& table)
{
    const RecordFileRead read = ReadRecordFile(path);
    path_ = path;
    unreadable_ = read.outcome == LoadOutcome::Unreadable ? read.error : 0;
    seen_.reset();
    seenSize_ = -1;
    round_.reset();
    if (read.outcome == LoadOutcome::Loaded) {
        seen_ = read.bytes;
        seenSize_ = read.size;
        table = DecodeRecords(read.bytes);
    } else if (read.outcome == LoadOutcome::Unreadable) {
        ClearTable(table);
    }
    return read.outcome;
}

void RecordKeeper::notePlaced(const RankRecord& round)
{
    round_ = round;
}

SaveResult RecordKeeper::save(const std::string& path, RankTable& table)
{
    const bool known = !path_.empty() && path == path_;
    if (known && unreadable_ != 0)
        return SaveResult{unreadable_};

    const RecordFolderLock lock(FolderOf(path));
    if (lock.error() != 0)
        return SaveResult{lock.error()};

    // Under the lock no other copy is part way through a save, so what is on disk is final for now.
    const RecordFileRead now = ReadRecordFile(path);
    if (now.outcome == LoadOutcome::Unreadable)
        return SaveResult{now.error};
    RankTable toWrite = table;
    const bool changed = known && now.outcome == LoadOutcome::Loaded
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
    const SaveResult saved = SaveRecordFile(path, toWrite);
    if (!saved)
        return saved;
    table = toWrite;
    path_ = path;
    unreadable_ = 0;
    seen_ = EncodeRecords(toWrite);
    seenSize_ = static_cast<std::int64_t>(seen_->size());
    round_.reset();
    return saved;
}
