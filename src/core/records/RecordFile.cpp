// Record.dat file access with plain POSIX calls: bounded reads, atomic replacement on save.
#include "core/records/RecordFile.h"

#include "core/records/RecordCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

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

bool WriteAll(int fd, std::string_view data)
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

// Saves write "<file name>.tmp-" and six letters or digits chosen by mkostemp.
constexpr const char* kTempInfix = ".tmp-";

bool IsTemporaryName(const std::string& name, const std::string& base)
{
    const std::string prefix = base + kTempInfix;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const auto isAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isAlnum);
}

std::string BaseOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new file next to path under a name nobody can guess (mode 0600 until the old file's bits are
// copied).
int CreateTemporary(const std::string& path, std::string& tempPath)
{
    tempPath = path + kTempInfix + "XXXXXX";
    return ::mkostemp(tempPath.data(), O_CLOEXEC);
}

// errno for a name that exists but is no regular file.
int NotRegularError(const struct stat& st)
{
    return S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

RecordFileRead ReadRecordFile(const std::string& path)
{
    RecordFileRead result;
    const auto unreadable = [&](int error) {
        result.outcome = LoadOutcome::Unreadable;
        result.error = error;
        result.bytes.clear();
        return result;
    };
    // stat first so that nothing but a regular file is ever opened: opening a FIFO or a device may block
    // or have side effects.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        return unreadable(errno);
    }
    if (!S_ISREG(st.st_mode))
        return unreadable(NotRegularError(st));
    // O_NONBLOCK: should the name be swapped for a FIFO after stat, open still returns at once.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return unreadable(errno);
    if (::fstat(fd.get(), &st) != 0)
        return unreadable(errno);
    if (!S_ISREG(st.st_mode))
        return unreadable(NotRegularError(st));
    if (!ReadBounded(fd.get(), result.bytes, MaxRecordFileBytes))
        return unreadable(errno);
    result.outcome = LoadOutcome::Loaded;
    result.size = st.st_size;
    return result;
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string base = BaseOf(path);
    Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return;
    DIR* dir = ::fdopendir(::dup(folder.get()));
    if (dir == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        // Never follows a symbolic link, never touches another user's file.
        if (IsTemporaryName(name, base) && ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale)
        ::unlinkat(folder.get(), name.c_str(), 0);
}

SaveResult SaveRecordFile(const std::string& path, std::string_view bytes)
{
    std::string tempPath;
    Fd fd(CreateTemporary(path, tempPath));
    if (fd.get() < 0)
        return SaveResult{errno, path};

    // Keep the permissions the player may have given the old file, but only those: a set-uid or set-gid
    // bit (say, of a file a symbolic link points to) must never reach a file this program writes.
    // Without an old file, the usual mode of a new file: 0666 less the umask.
    struct stat old;
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 0777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd.get(), mode) == 0;
    ok = ok && WriteAll(fd.get(), bytes) && FsyncRetrying(fd.get());
    int error = ok ? 0 : errno;
    // close() can be where a delayed write error (e.g. on NFS) shows up; on Linux the descriptor is gone
    // after close() whatever it returns, so it is never retried.
    if (::close(fd.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        return SaveResult{error, path};
    }

    // Make the rename itself durable, as far as the file system allows: the new file is in place already,
    // so this can no longer make the save fail.
    Fd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        FsyncRetrying(folder.get());
    return SaveResult{};
}
