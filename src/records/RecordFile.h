// Loading and saving Record.dat (POSIX).
#pragma once

#include "records/RankRecord.h"

#include <string>

enum class LoadOutcome {
    Missing, // nothing of that name: the table is left as it was
    Loaded,  // the table now holds DecodeRecords(contents)
    Failed,  // something is there but it is not a readable regular file: the table now holds the defaults
};

// Reads at most MaxRecordFileBytes; never writes to the file.
LoadOutcome LoadRecordFile(const std::string& path, RankTable& table);

// The outcome of a save: true when done; otherwise the errno of the step that failed, for the player's message.
struct SaveResult {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes the table to a temporary file in the same folder, fsyncs it, renames it over path, then fsyncs the
// folder. On failure returns the cause with the temporary file removed and the previous file untouched. Once
// the rename is done the new file is in place and the save counts as done; the folder's fsync is best effort.
SaveResult SaveRecordFile(const std::string& path, const RankTable& table);
