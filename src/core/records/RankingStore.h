// The one owner of the five-place ranking: the table, the rounds not yet saved, where the file is and its lock.
#pragma once

#include "core/records/RankRecord.h"
#include "core/records/RecordFile.h"
#include "core/records/RecordLocation.h"

#include <cstdint>
#include <optional>
#include <string>

class RankingStore {
public:
    // The location is chosen once per run, by whoever makes the store.
    explicit RankingStore(RecordLocation location);

    const RecordLocation& location() const { return location_; }
    const RankTable& table() const { return table_; }

    // Replaces the table with Record.dat when the file exists (for a per-user copy that has none yet, with the
    // one to start from, which is only ever read). A file that cannot be read gives the defaults and is never
    // replaced by a later save.
    LoadOutcome load();

    // All places back to the default entry, in memory only: the file keeps the old table until the next save.
    void erase();

    // The place a round of this many attempts takes (PlaceFor), if any.
    std::optional<int> placeFor(std::int16_t attempts) const;

    // Puts a copy of the record at position (0..RankCount-1) and remembers it until a save succeeds.
    void insert(const RankRecord& record, int position);

    // Writes the table to Record.dat under an exclusive lock on its folder, creating the per-user folder first:
    // - a file that could not be read at load, or cannot be read now, is never replaced: returns why;
    // - when the file is no longer what this store last read or wrote, another copy of the game has saved:
    //   the rounds placed here go into that table instead, which is written and becomes this table;
    // - otherwise the table is written as it is.
    // On failure the table is left as it was. Stale temporary files of killed saves are removed on the way.
    SaveResult save();

private:
    RecordLocation location_;
    RankTable table_;
    bool loaded_ = false;             // load() has looked at the file: saves may then merge
    int unreadable_ = 0;              // errno of the load, when it found the file unreadable
    std::optional<std::string> seen_; // the bytes last read or written here; nullopt: there was no file
    std::int64_t seenSize_ = -1;
    std::optional<RankRecord> round_; // the round last inserted and not saved yet
};
