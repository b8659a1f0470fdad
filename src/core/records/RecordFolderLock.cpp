// flock on a folder, waited for with a bound so that a stopped copy of the game cannot freeze this one.
#include "core/records/RecordFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

RecordFolderLock::RecordFolderLock(const std::string& folder, std::chrono::milliseconds wait)
{
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return; // the save itself will meet and report whatever is wrong with the folder
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return; // no flock here (ENOLCK, EINVAL): go on unlocked
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = EWOULDBLOCK;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

RecordFolderLock::~RecordFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the only descriptor releases the lock
}
