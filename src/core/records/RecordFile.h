// Reading and replacing the files of the ranking's folder as bytes (POSIX), every step relative to the folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Why a file or folder of the ranking could not be used, beyond what an errno value says.
enum class FileProblem {
    None,
    System,        // errno says it
    NotRegular,    // a folder, FIFO, device or socket stands where the file should be
    SymbolicLink,  // the file is a symbolic link: never read through, never replaced
    ForeignFolder, // the per-user folder belongs to another user
    Busy,          // another running copy of the game holds the folder's lock
    NoPlace,       // there is no per-user folder to keep the file in
};

enum class LoadOutcome {
    Missing,    // nothing of that name
    Loaded,     // a regular file, read
    Unreadable, // something is there but it cannot be read as a regular file
};

// What stands at a name in the folder, read with the bounds the loader uses.
struct RecordFileRead {
    LoadOutcome outcome = LoadOutcome::Missing;
    FileProblem problem = FileProblem::None; // when Unreadable
    int error = 0;                           // errno, when the problem is System
    std::string bytes;                       // when Loaded: at most the bytes the decoder can use
    std::int64_t size = -1;                  // the file's full size, when Loaded
};

// The outcome of a save: true when done; otherwise what went wrong and the file or folder it concerns, for the
// player's message.
struct SaveResult {
    FileProblem problem = FileProblem::None;
    int error = 0; // errno, when the problem is System
    std::string path;
    explicit operator bool() const { return problem == FileProblem::None; }

    static SaveResult Failed(int error, std::string path) { return {FileProblem::System, error, std::move(path)}; }
    static SaveResult Failed(FileProblem problem, std::string path) { return {problem, 0, std::move(path)}; }
};

// A folder opened once: reads, replacements and the sweep of leftovers all go through its descriptor, so a
// symbolic link swapped into the path between two steps cannot redirect them.
class RecordFolderAccess {
public:
    RecordFolderAccess() = default;
    ~RecordFolderAccess();
    RecordFolderAccess(RecordFolderAccess&& other) noexcept;
    RecordFolderAccess& operator=(RecordFolderAccess&& other) noexcept;
    RecordFolderAccess(const RecordFolderAccess&) = delete;
    RecordFolderAccess& operator=(const RecordFolderAccess&) = delete;

    // Opens the folder. With ownOnly (the per-user folder), a folder of another user is refused, and one of
    // the player's that others may write is made private (0700) first. A missing folder (or a file in the
    // way of one) is Missing, with the folder left unopened.
    static RecordFolderAccess Open(const std::string& folder, bool ownOnly, RecordFileRead& problem);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const;

    // Never follows a symbolic link, never writes, never blocks on a FIFO or device.
    RecordFileRead read(const std::string& name) const;

    // Writes the bytes to a new file of unguessable name in the folder, fsyncs it, renames it over `name`, then
    // fsyncs the folder. The new file takes the old one's permission bits (never set-uid, set-gid or sticky).
    // On failure returns the cause with the temporary file removed and the old file untouched; once the
    // rename is done the save counts as done. A `name` that is not a regular file is never replaced.
    // Takes no lock: hold a RecordFolderLock when other copies of the game may save into the folder.
    SaveResult replace(const std::string& name, std::string_view bytes) const;

    // Removes temporary files that saves killed part way left for `name`: names of the temporary-file
    // pattern, regular files of this user. Only safe under a RecordFolderLock.
    void removeStaleTemporaries(const std::string& name) const;

private:
    int fd_ = -1;
    std::string path_;
};

// The folder that holds path ("." for a bare name), and the name within it.
std::string FolderOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
