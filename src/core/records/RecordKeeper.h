// Record.dat as one running copy of the game knows it, so that no copy's save drops another copy's entries.
#pragma once

#include "core/records/RankRecord.h"
#include "core/records/RecordFile.h"

#include <cstdint>
#include <optional>
#include <string>

class RecordKeeper {
public:
    // LoadRecordFile, remembering what was read: its bytes, or that nothing was there, or why it was unreadable.
    LoadOutcome load(const std::string& path, RankTable& table);

    // Notes the round just put into the table; should another copy have saved meanwhile, the next save places
    // this round into that copy's table instead.
    void notePlaced(const RankRecord& round);

    // Saves the table under an exclusive lock on the folder:
    // - a file that could not be read at load, or cannot be read now, is never replaced: returns why it
    //   could not be read;
    // - when the file is no longer what this copy last read or wrote, reads it, places the noted round into it
    //   with PlaceFor and InsertRecordInto, writes that, and makes it the table;
    // - otherwise writes the table as it is.
    // On failure the table is left as it was. Stale temporary files of killed saves are removed on the way.
    SaveResult save(const std::string& path, RankTable& table);

private:
    std::string path_;                // the file load read; saves to other paths know nothing of it
    int unreadable_ = 0;              // errno of the load, when it found the file unreadable
    std::optional<std::string> seen_; // the bytes last read or written here; nullopt: there was no file
    std::int64_t seenSize_ = -1;
    std::optional<RankRecord> round_;
};
