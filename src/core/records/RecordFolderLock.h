// An exclusive lock between copies of the game that save into one folder.
#pragma once

#include <chrono>
#include <string>

// Takes an exclusive flock on the folder itself (so no lock file ever appears) for as long as it lives.
// Where the folder cannot be opened or the file system has no flock, it goes on unlocked: that is no worse
// than a single copy. Only a lock another process keeps past the wait counts as failure.
class RecordFolderLock {
public:
    static constexpr std::chrono::milliseconds kDefaultWait{5000};

    explicit RecordFolderLock(const std::string& folder, std::chrono::milliseconds wait = kDefaultWait);
    ~RecordFolderLock();
    RecordFolderLock(const RecordFolderLock&) = delete;
    RecordFolderLock& operator=(const RecordFolderLock&) = delete;

    // 0 when held (or unlockable here); EWOULDBLOCK when another process held it for the whole wait.
    int error() const { return error_; }
    bool held() const { return held_; }

private:
    int fd_ = -1;
    int error_ = 0;
    bool held_ = false;
};
