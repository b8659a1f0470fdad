// Load, count, merge-and-save and reset of Statistics.txt, with damaged files kept aside rather than replaced.
#include "core/records/StatisticsStore.h"

#include "core/records/RecordFolder.h"
#include "core/records/RecordFolderLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSetAsideNames = 100;

// Renames path to the first free name of path.bad, path.2.bad, path.3.bad, ...; an existing file of that
// name is never replaced. Call under the folder lock. The new name, or nullopt with errno.
std::optional<std::string> SetAside(const std::string& path)
{
    for (int n = 1; n <= kSetAsideNames; ++n) {
        const std::string target = n == 1 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::nullopt;
        // A file system without a no-replace rename: under the lock no copy of the game renames here, so a
        // name found free stays free.
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return std::nullopt;
        if (::rename(path.c_str(), target.c_str()) == 0)
            return target;
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

} // namespace

StatisticsLocation StatisticsBeside(const RecordLocation& ranking)
{
    const std::string folder = FolderOf(ranking.file);
    return {folder == "/" ? std::string("/") + kStatisticsFileName : folder + "/" + kStatisticsFileName,
            ranking.folderToCreate};
}

StatisticsStore::StatisticsStore(StatisticsLocation location)
    : location_(std::move(location))
{
}

void StatisticsStore::raise(StatisticsNotice notice)
{
    const auto kind = static_cast<std::size_t>(notice.kind);
    if (notice.kind != StatisticsNotice::Kind::SetAside) {
        if (told_[kind])
            return;
        told_[kind] = true;
    }
    notices_.push_back(std::move(notice));
}

void StatisticsStore::settled()
{
    for (bool& told : told_)
        told = false;
}

std::vector<StatisticsNotice> StatisticsStore::takeNotices()
{
    std::vector<StatisticsNotice> taken;
    taken.swap(notices_);
    return taken;
}

std::optional<Statistics> StatisticsStore::current(SaveResult& why)
{
    const std::string& path = location_.file;
    const RecordFileRead read = ReadRecordFile(path);
    switch (read.outcome) {
    case LoadOutcome::Missing:
        return Statistics{};
    case LoadOutcome::Unreadable:
        why = SaveResult{read.error, path};
        raise({StatisticsNotice::Kind::Unreadable, read.error, path});
        return std::nullopt;
    case LoadOutcome::Loaded:
        break;
    }
    // A file longer than the reader takes is no file this program wrote.
    const DecodedStatistics decoded = read.size > static_cast<std::int64_t>(read.bytes.size())
                                          ? DecodedStatistics{}
                                          : DecodeStatistics(read.bytes);
    switch (decoded.status) {
    case StatisticsText::Valid:
        return decoded.statistics;
    case StatisticsText::Newer:
        why = SaveResult{ENOTSUP, path};
        raise({StatisticsNotice::Kind::Newer, 0, path});
        return std::nullopt;
    case StatisticsText::Damaged:
        break;
    }
    if (const std::optional<std::string> aside = SetAside(path)) {
        raise({StatisticsNotice::Kind::SetAside, 0, *aside});
        return Statistics{};
    }
    const int error = errno;
    why = SaveResult{error, path};
    raise({StatisticsNotice::Kind::Unreadable, error, path});
    return std::nullopt;
}

void StatisticsStore::load()
{
    // Cleared by the player: the file keeps its old counts only until the save that is still owed.
    if (resetPending_)
        return;
    // A folder not made yet holds no file; the lock is for setting a damaged file aside.
    const RecordFolderLock lock(FolderOf(location_.file));
    if (lock.error() != 0)
        return; // another copy is busy with the file for longer than any save takes: keep what is known
    SaveResult why;
    if (const std::optional<Statistics> now = current(why))
        saved_ = *now;
}

bool StatisticsStore::count(RoundEnd how, int attempts)
{
    return CountRound(unsaved_, how, attempts);
}

SaveResult StatisticsStore::save()
{
    const std::string& path = location_.file;
    const auto failed = [this](SaveResult result) {
        raise({StatisticsNotice::Kind::SaveFailed, result.error, result.path});
        return result;
    };
    if (!location_.folderToCreate.empty()) {
        if (const FolderResult made = CreateFolderChain(location_.folderToCreate); !made)
            return failed(SaveResult{made.error, made.failedPath});
    }
    const RecordFolderLock lock(FolderOf(path));
    if (lock.error() != 0)
        return failed(SaveResult{lock.error(), path});

    // Under the lock no other copy is part way through a save: what is on disk now is what to add to.
    SaveResult why;
    const std::optional<Statistics> now = current(why);
    if (!now)
        return why;
    if (!resetPending_)
        saved_ = *now;
    const Statistics total = Combined(saved_, unsaved_);
    if (lock.held())
        RemoveStaleTemporaries(path);
    const SaveResult written = SaveRecordFile(path, EncodeStatistics(total));
    if (!written)
        return failed(written);
    saved_ = total;
    unsaved_ = Statistics{};
    resetPending_ = false;
    settled();
    return written;
}

SaveResult StatisticsStore::reset()
{
    resetPending_ = true;
    saved_ = Statistics{};
    unsaved_ = Statistics{};
    return save();
}
