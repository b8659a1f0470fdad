// Reading and replacing Record.dat as bytes (POSIX); what the bytes mean is RecordCodec's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class LoadOutcome {
    Missing,    // nothing of that name
    Loaded,     // a regular file, read
    Unreadable, // something is there but it cannot be read as a regular file
};

// What stands at a path, read with the bounds the loader uses.
struct RecordFileRead {
    LoadOutcome outcome = LoadOutcome::Missing;
    int error = 0;          // errno of the failed step when Unreadable
    std::string bytes;      // at most the bytes the decoder can use (MaxRecordFileBytes), when Loaded
    std::int64_t size = -1; // the file's full size, when Loaded
};

// Never writes to the file and never blocks on a FIFO or device.
RecordFileRead ReadRecordFile(const std::string& path);

// The outcome of a save: true when done; otherwise the errno of the step that failed and the file or folder
// it concerns, for the player's message.
struct SaveResult {
    int error = 0;
    std::string path;
    explicit operator bool() const { return error == 0; }
};

// Writes the bytes to a temporary file of unpredictable name in the same folder, fsyncs it, renames it over
// path, then fsyncs the folder. The new file takes the old one's permission bits (never set-uid, set-gid or
// sticky). On failure returns the cause with the temporary file removed and the previous file untouched. Once
// the rename is done the save counts as done; the folder's fsync is best effort.
// Takes no lock: when other copies of the game may save to the same folder, hold a RecordFolderLock.
SaveResult SaveRecordFile(const std::string& path, std::string_view bytes);

// Removes temporary files that saves killed part way left next to path: names of the temporary-file pattern,
// regular files owned by this user. Only safe under a RecordFolderLock, where no other copy is mid-save.
void RemoveStaleTemporaries(const std::string& path);

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);
