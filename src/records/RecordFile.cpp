// Record.dat file access with plain POSIX calls: bounded reads, atomic replacement on save.
#include "records/RecordFile.h"

#include "records/RecordCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace {

// Closes on scope exit; close() errors matter only for the written file and are checked there.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Reads up to limit bytes, until end of file. False on a read error.
bool ReadBounded(int fd, std::string& out, std::size_t limit)
{
    out.clear();
    char buf[16384];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof buf, limit - out.size());
        const ssize_t got = ::read(fd, buf, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    return true;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (put == 0) {
            errno = EIO; // no progress and no error: give up rather than spin
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool FsyncRetrying(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a new file next to path with a name nobody else uses; the umask decides its permissions.
int CreateTemporary(const std::string& path, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

LoadOutcome LoadRecordFile(const std::string& path, RankTable& table)
{
    // stat first so that nothing but a regular file is ever opened: opening a FIFO or a device may block
    // or have side effects.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return LoadOutcome::Missing;
        ClearTable(table);
        return LoadOutcome::Failed;
    }
    std::string contents;
    bool ok = S_ISREG(st.st_mode);
    if (ok) {
        // O_NONBLOCK: should the name be swapped for a FIFO after stat, open still returns at once.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        ok = fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)
             && ReadBounded(fd.get(), contents, MaxRecordFileBytes);
    }
    if (!ok) {
        ClearTable(table);
        return LoadOutcome::Failed;
    }
    table = DecodeRecords(contents);
    return LoadOutcome::Loaded;
}

SaveResult SaveRecordFile(const std::string& path, const RankTable& table)
{
    const std::string data = EncodeRecords(table);
    std::string tempPath;
    Fd fd(CreateTemporary(path, tempPath));
    if (fd.get() < 0)
        return SaveResult{errno};

    // Keep the permissions the player may have given the old file.
    struct stat old;
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd.get(), data) && FsyncRetrying(fd.get());
    int error = ok ? 0 : errno;
    // close() can be where a delayed write error (e.g. on NFS) shows up; on Linux the descriptor is gone
    // after close() whatever it returns, so it is never retried.
    if (::close(fd.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return SaveResult{error};
    }

    // Make the rename itself durable, as far as the file system allows: the new file is in place already,
    // so this can no longer make the save fail.
    Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        FsyncRetrying(folder.get());
    return SaveResult{};
}
