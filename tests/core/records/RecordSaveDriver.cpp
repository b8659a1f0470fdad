// A small program (no Qt) that saves Record.dat the way the game does, for the tests that kill it part way or
// run two copies of it at once.
//   record_save_driver loop <path> <first>          saves LoopTable(first), LoopTable(first + 1), ... for ever,
//                                                   writing each number to stdout before its save begins
//   record_save_driver torture <path> <kills> <seed> runs `loop` in child processes and SIGKILLs each at a random
//                                                   moment; checks every file left behind; prints figures
//   record_save_driver place <path> <tag> <count> <seed>
//                                                   places PlacedRounds(tag, count, seed) one by one, as the
//                                                   game's ranking code does, each followed by a save
#include "SaveDriverTables.h"

#include "core/records/RankingStore.h"
#include "core/records/RecordCodec.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

RankingStore StoreAt(const std::string& path)
{
    return RankingStore(RecordLocation{path, {}, {}});
}

// Makes the store's table `table` by placing its entries at the top, and saves it.
bool SaveTable(RankingStore& store, const RankTable& table)
{
    for (int i = RankCount - 1; i >= 0; --i)
        store.insert(table[i], 0);
    return static_cast<bool>(store.save());
}

[[noreturn]] void Loop(const std::string& path, long first)
{
    RankingStore store = StoreAt(path);
    store.load();
    for (long i = first;; ++i) {
        const std::string note = std::to_string(i) + "\n";
        if (::write(STDOUT_FILENO, note.data(), note.size()) < 0)
            std::_Exit(3);
        if (!SaveTable(store, savedriver::LoopTable(i)))
            std::_Exit(4);
    }
}

const std::string kNone = "<none>";

std::string FileBytes(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kNone;
    char buf[65536];
    ssize_t got;
    while ((got = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    return out;
}

int CountTemporaries(const std::string& folder)
{
    int n = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            n += std::strstr(e->d_name, ".tmp-") != nullptr;
        ::closedir(dir);
    }
    return n;
}

int Torture(const std::string& path, int kills, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    const std::string folder = FolderOf(path);
    long next = 0;
    std::string previous = FileBytes(path); // what the file held before the save now running
    int torn = 0, killsLeavingTemporaries = 0, maxTemporaries = 0, interrupted = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int k = 0; k < kills; ++k) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return 2;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            Loop(path, next);
        }
        ::close(pipeFds[1]);
        // Kill only once the child is under way, at a random moment of its loop.
        std::string heard;
        char buf[4096];
        pollfd pfd{pipeFds[0], POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0)
            return 2;
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ssize_t got;
        while ((got = ::read(pipeFds[0], buf, sizeof buf)) > 0)
            heard.append(buf, static_cast<std::size_t>(got));
        ::close(pipeFds[0]);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "loop ended by itself (status %d)\n", status);
            return 1;
        }

        // The last number heard is the save that may have been cut; the one before it (or the file before
        // this child) is complete.
        const std::size_t end = heard.find_last_of('\n');
        const std::size_t begin = heard.find_last_of('\n', end - 1);
        const long last = std::stol(heard.substr(begin == std::string::npos ? 0 : begin + 1));
        const std::string now = FileBytes(path);
        const std::string started = EncodeRecords(savedriver::LoopTable(last));
        const std::string before = last == next ? previous : EncodeRecords(savedriver::LoopTable(last - 1));
        if (now != started && now != before) {
            ++torn;
            std::fprintf(stderr, "kill %d: the file is neither table %ld nor the one before\n", k, last);
        }
        interrupted += now != started;
        RankingStore reader = StoreAt(path);
        const LoadOutcome outcome = reader.load();
        const bool stillNone = now == kNone && outcome == LoadOutcome::Missing; // killed before the first save
        if (!stillNone && (outcome != LoadOutcome::Loaded || EncodeRecords(reader.table()) != now))
            ++torn;
        const int temporaries = CountTemporaries(folder);
        killsLeavingTemporaries += temporaries > 0;
        maxTemporaries = std::max(maxTemporaries, temporaries);
        next = last + 1;
        previous = now;
    }

    // One more save, as the next run of the game would make.
    RankingStore store = StoreAt(path);
    store.load();
    const bool saved = static_cast<bool>(store.save());
    const int left = CountTemporaries(folder);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kills=%d torn_or_unloadable=%d killed_before_rename=%d kills_leaving_temporaries=%d "
                "max_temporaries_seen=%d final_save=%s temporaries_after_final_save=%d seconds=%.2f\n",
        kills, torn, interrupted, killsLeavingTemporaries, maxTemporaries, saved ? "ok" : "failed", left,
        seconds);
    return torn == 0 && saved && left == 0 ? 0 : 1;
}

int Place(const std::string& path, int tag, int count, unsigned seed)
{
    RankingStore store = StoreAt(path);
    store.load();
    for (const RankRecord& round : savedriver::PlacedRounds(tag, count, seed)) {
        if (const std::optional<int> place = store.placeFor(round.Score)) {
            store.insert(round, *place);
            if (const SaveResult saved = store.save(); !saved) {
                std::fprintf(stderr, "save failed: %s\n", std::strerror(saved.error));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "loop" && argc == 4)
        Loop(argv[2], std::stol(argv[3]));
    if (mode == "torture" && argc == 5)
        return Torture(argv[2], std::atoi(argv[3]), static_cast<unsigned>(std::stoul(argv[4])));
    if (mode == "place" && argc == 6)
        return Place(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), static_cast<unsigned>(std::stoul(argv[5])));
    std::fprintf(stderr, "usage: %s loop PATH FIRST | torture PATH KILLS SEED | place PATH TAG COUNT SEED\n",
        argv[0]);
    return 2;
}
