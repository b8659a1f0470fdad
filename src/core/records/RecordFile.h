// Loading and saving Record.dat (POSIX).
#pragma once

#include "core/records/RankRecord.h"

#include <cstdint>
#include <string>

enum class LoadOutcome {
    Missing,    // nothing of that name: the table is left as it was
    Loaded,     // the table now holds DecodeRecords(contents), whatever the contents
    Unreadable, // something is there but it cannot be read as a regular file: the table now holds the defaults
};

// What stands at a path, read with the bounds the loader uses.
struct RecordFileRead {
    LoadOutcome outcome = LoadOutcome::Missing;
    int error = 0;          // errno of the failed step when Unreadable
    std::string bytes;      // at most MaxRecordFileBytes, when Loaded
    std::int64_t size = -1; // the file's full size, when Loaded
};

// Reads at most MaxRecordFileBytes; never writes to the file and never blocks on a FIFO or device.
RecordFileRead ReadRecordFile(const std::string& path);

// ReadRecordFile, then fills the table as LoadOutcome describes.
LoadOutcome LoadRecordFile(const std::string& path, RankTable& table);

// The outcome of a save: true when done; otherwise the errno of the step that failed, for the player's message.
struct SaveResult {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Writes the table to a temporary file of unpredictable name in the same folder, fsyncs it, renames it over
// path, then fsyncs the folder. The new file takes the old one's permission bits (never set-uid, set-gid or
// sticky). On failure returns the cause with the temporary file removed and the previous file untouched. Once
// the rename is done the save counts as done; the folder's fsync is best effort.
// Takes no lock: when other copies of the game may save to the same folder, hold a RecordFolderLock.
SaveResult SaveRecordFile(const std::string& path, const RankTable& table);

// Removes temporary files that saves killed part way left next to path: names of the temporary-file pattern,
// regular files owned by this user. Only safe under a RecordFolderLock, where no other copy is mid-save.
void RemoveStaleTemporaries(const std::string& path);

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);
