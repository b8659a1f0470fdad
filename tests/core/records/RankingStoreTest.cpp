// Record.dat across a run: file states met at start-up and at save, saves killed part way, stale temporary
// files, and two copies of the game placing rounds into one file.
#include "RecordTestSupport.h"
#include "SaveDriverTables.h"

#include "core/records/RecordCodec.h"
#include "core/records/RankingStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using recordtest::DefaultTable;
using recordtest::Listing;
using recordtest::ReadBytes;
using recordtest::SameTable;
using recordtest::SampleTable;
using recordtest::TempFolder;
using recordtest::WriteBytes;

namespace {

constexpr uid_t kNobody = 65534;
const RankRecord kRound{"NEW", -5, 46000.0};

// Places a round as the game does: its place, then insert and save.
SaveResult PlaceAndSave(RankingStore& store, const RankRecord& round)
{
    if (const std::optional<int> place = store.placeFor(round.Score))
        store.insert(round, *place);
    return store.save();
}

RankingStore StoreAt(const std::string& path)
{
    return RankingStore(RecordLocation{path, {}, {}});
}

RankTable With(RankTable t, const RankRecord& round)
{
    if (const std::optional<int> place = PlaceFor(t, round.Score))
        InsertRecordInto(t, round, *place);
    return t;
}

// --- File states at start-up and at save ----------------------------------------------------------------

// What a copy of the game saw, reported from the process that ran it.
struct Seen {
    int outcome = -1;
    int loadError = 0;
    int saveError = 0;
    char loadedTable[8] = {}; // "default", "sample" or "other"
};

struct StateCase {
    const char* label;
    bool asPlayer; // run as an ordinary user ("nobody") owning the folder; otherwise as root
    // Puts something at path (folder / "Record.dat") before the program starts.
    std::function<void(const TempFolder& folder, const std::string& path)> make;
    mode_t modeBefore; // given to what stands at path once the player owns it; 0 leaves the mode as made
    LoadOutcome outcome;
    int loadError;
    const char* loadedTable;
    int saveError;
    bool replaced;     // the save put the new table at path
    mode_t modeAfter;  // of what stands at path after the save (type and permission bits)
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.label; }

const std::string kSample = EncodeRecords(SampleTable());

const StateCase kStateCases[] = {
    {"Missing", true, [](const TempFolder&, const std::string&) {}, 0, LoadOutcome::Missing, 0, "default", 0, true,
        S_IFREG | 0644},
    {"ReadableFile", true, [](const TempFolder&, const std::string& p) { WriteBytes(p, kSample); }, 0640,
        LoadOutcome::Loaded, 0, "sample", 0, true, S_IFREG | 0640},
    {"BadContentsFallBackAndAreReplaced", true,
        [](const TempFolder&, const std::string& p) { WriteBytes(p, std::string("\x03\x00-", 3)); }, 0600,
        LoadOutcome::Loaded, 0, "default", 0, true, S_IFREG | 0600},
    {"UnreadableMode000", true, [](const TempFolder&, const std::string& p) { WriteBytes(p, kSample); }, 0,
        LoadOutcome::Unreadable, EACCES, "default", EACCES, false, S_IFREG | 0},
    {"FolderInItsPlace", true,
        [](const TempFolder&, const std::string& p) {
            std::filesystem::create_directory(p);
            WriteBytes(p + "/inside", kSample);
        },
        0755, LoadOutcome::Unreadable, EISDIR, "default", EISDIR, false, S_IFDIR | 0755},
    {"ReadOnlyFileIsReplacedAndStaysReadOnly", true,
        [](const TempFolder&, const std::string& p) { WriteBytes(p, kSample); }, 0444, LoadOutcome::Loaded, 0,
        "sample", 0, true, S_IFREG | 0444},
    {"GroupBitsKeptSetGidAndStickyDropped", true,
        [](const TempFolder&, const std::string& p) { WriteBytes(p, kSample); }, 03670, LoadOutcome::Loaded, 0,
        "sample", 0, true, S_IFREG | 0670},
    {"SetUidTargetBehindSymlinkAsRoot", false,
        [](const TempFolder& f, const std::string& p) {
            WriteBytes(f / "target", kSample);
            ::chmod((f / "target").c_str(), 04755);
            ::symlink("target", p.c_str());
        },
        0, LoadOutcome::Loaded, 0, "sample", 0, true, S_IFREG | 0755},
};

class RecordFileStates : public ::testing::TestWithParam<StateCase> {
protected:
    TempFolder folder;
    std::string path = folder / "Record.dat";
};

// Runs load, placement and save in a child process, as the player when asked: permissions bind only
// an ordinary user, and the tests run as root.
std::optional<Seen> RunCopy(bool asPlayer, const std::string& path, std::string& whyNot)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::umask(022);
        if (asPlayer && ::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                || ::setresuid(kNobody, kNobody, kNobody) != 0))
            std::_Exit(10);
        Seen seen;
        RankingStore store = StoreAt(path);
        RecordFileRead probe = ReadRecordFile(path);
        seen.outcome = static_cast<int>(store.load());
        seen.loadError = probe.error;
        std::strcpy(seen.loadedTable, SameTable(store.table(), DefaultTable())  ? "default"
                                      : SameTable(store.table(), SampleTable()) ? "sample"
                                                                                : "other");
        seen.saveError = PlaceAndSave(store, kRound).error;
        if (::write(fds[1], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen))
            std::_Exit(11);
        std::_Exit(0);
    }
    ::close(fds[1]);
    Seen seen;
    const ssize_t got = ::read(fds[0], &seen, sizeof seen);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 10) {
        whyNot = "cannot drop privileges to nobody in a child process";
        return std::nullopt;
    }
    if (got != static_cast<ssize_t>(sizeof seen))
        return std::nullopt;
    return seen;
}

TEST_P(RecordFileStates, ReadSaveAndModeAfter)
{
    const StateCase& c = GetParam();
    c.make(folder, path);
    if (c.asPlayer && ::geteuid() == 0) {
        // The player owns the folder and what is in it.
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
            ::lchown(e.path().c_str(), kNobody, kNobody);
        ::chown(folder.path().c_str(), kNobody, kNobody);
    }
    if (c.modeBefore != 0 || c.outcome == LoadOutcome::Unreadable) {
        ASSERT_EQ(::chmod(path.c_str(), c.modeBefore), 0);
    }
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    const std::string bytesBefore = existed && S_ISREG(before.st_mode) ? ReadBytes(path) : "";

    std::string whyNot;
    const std::optional<Seen> seen = RunCopy(c.asPlayer, path, whyNot);
    if (!whyNot.empty())
        GTEST_SKIP() << whyNot;
    ASSERT_TRUE(seen.has_value()) << "the child process reported nothing";

    EXPECT_EQ(seen->outcome, static_cast<int>(c.outcome)) << "0 = Missing, 1 = Loaded, 2 = Unreadable";
    EXPECT_EQ(seen->loadError, c.loadError) << std::strerror(seen->loadError);
    EXPECT_STREQ(seen->loadedTable, c.loadedTable);
    EXPECT_EQ(seen->saveError, c.saveError) << std::strerror(seen->saveError);

    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, c.modeAfter) << std::oct << after.st_mode;
    if (c.replaced) {
        const RankTable base = std::string(c.loadedTable) == "sample" ? SampleTable() : DefaultTable();
        EXPECT_EQ(ReadBytes(path), EncodeRecords(With(base, kRound)));
    } else if (existed && S_ISREG(before.st_mode)) {
        EXPECT_EQ(ReadBytes(path), bytesBefore) << "a file that could not be read is never replaced";
    }
    if (S_ISREG(before.st_mode) || !existed) {
        EXPECT_EQ(Listing(folder.path()).size(), std::filesystem::exists(folder / "target") ? 2u : 1u)
            << "no temporary file left";
    }
    struct stat target {};
    if (::stat((folder / "target").c_str(), &target) == 0) {
        EXPECT_EQ(target.st_mode & 07777, 04755u) << "the symbolic link's target is left alone";
        EXPECT_EQ(ReadBytes(folder / "target"), kSample);
    }
}

INSTANTIATE_TEST_SUITE_P(AtStartUpAndSave, RecordFileStates, ::testing::ValuesIn(kStateCases),
    [](const auto& info) { return std::string(info.param.label); });

// --- One copy, other copies, stale files -----------------------------------------------------------------

class Store : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder / "Record.dat";
};

TEST_F(Store, OneCopyWritesItsOwnTableEvenAfterAnErase)
{
    WriteBytes(path, kSample);
    RankingStore store = StoreAt(path);
    ASSERT_EQ(store.load(), LoadOutcome::Loaded);
    store.erase(); // the records window's erase button
    ASSERT_TRUE(PlaceAndSave(store, kRound));
    EXPECT_TRUE(SameTable(store.table(), With(DefaultTable(), kRound)));
    EXPECT_EQ(ReadBytes(path), EncodeRecords(store.table()));
}

struct RewriteCase {
    const char* label;
    // What the other copy does to the file after this copy has read it.
    std::function<void(const std::string& path)> rewrite;
    RankTable other; // the table in the file afterwards
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.label; }

RankTable OtherTable()
{
    RankTable t = SampleTable();
    InsertRecordInto(t, RankRecord{"OTH", 2, 45500.0}, 3);
    return t;
}

// The same length of every name as SampleTable, so the file keeps its size.
RankTable SameSizeTable()
{
    RankTable t = SampleTable();
    t[0].Name = "XYZ";
    t[2].Score = 5;
    return t;
}

const RewriteCase kRewrites[] = {
    {"AnotherCopySaved", [](const std::string& p) { ASSERT_TRUE(SaveRecordFile(p, EncodeRecords(OtherTable()))); },
        OtherTable()},
    {"SameSizeSameSecondInPlace",
        [](const std::string& p) {
            struct stat st {};
            ::stat(p.c_str(), &st);
            WriteBytes(p, EncodeRecords(SameSizeTable())); // same inode, same size
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, p.c_str(), times, 0); // and the old times back
        },
        SameSizeTable()},
    {"CreatedWhereThereWasNone",
        [](const std::string& p) { WriteBytes(p, EncodeRecords(OtherTable())); }, OtherTable()},
};

class StoreRewrites : public Store, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(StoreRewrites, RoundGoesIntoTheOtherCopysTable)
{
    const RewriteCase& c = GetParam();
    if (std::string(c.label) != "CreatedWhereThereWasNone")
        WriteBytes(path, kSample);
    RankingStore store = StoreAt(path);
    store.load();
    c.rewrite(path);

    ASSERT_TRUE(PlaceAndSave(store, kRound));
    EXPECT_TRUE(SameTable(store.table(), With(c.other, kRound))) << "the table shown is the merged one";
    EXPECT_EQ(ReadBytes(path), EncodeRecords(With(c.other, kRound)));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreRewrites, ::testing::ValuesIn(kRewrites),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Store, RoundThatNoLongerPlacesLeavesTheOtherTable)
{
    RankingStore store = StoreAt(path);
    store.load();
    RankTable better;
    for (int p = 0; p < RankCount; ++p)
        better[p] = RankRecord{"B" + std::to_string(p), static_cast<std::int16_t>(-100 + p), 45000.0};
    ASSERT_TRUE(SaveRecordFile(path, EncodeRecords(better)));
    ASSERT_TRUE(PlaceAndSave(store, kRound));
    EXPECT_TRUE(SameTable(store.table(), better));
}

TEST_F(Store, StaleTemporariesOfThePlayerGoOthersStay)
{
    WriteBytes(path, kSample);
    WriteBytes(folder / "Record.dat.tmp-a1B2c3", "killed save");
    WriteBytes(folder / "Record.dat.tmp-zzzzzz", "another user's");
    ASSERT_EQ(::chown((folder / "Record.dat.tmp-zzzzzz").c_str(), kNobody, kNobody), 0);
    WriteBytes(folder / "Record.dat.tmp-keep.me", "not of the pattern");
    WriteBytes(folder / "Other.dat.tmp-a1B2c3", "another file's");
    ASSERT_EQ(::symlink("Record.dat", (folder / "Record.dat.tmp-LINK00").c_str()), 0);

    RankingStore store = StoreAt(path);
    store.load();
    ASSERT_TRUE(PlaceAndSave(store, kRound));
    EXPECT_EQ(Listing(folder.path()), (std::vector<std::string>{"Other.dat.tmp-a1B2c3", "Record.dat",
                                          "Record.dat.tmp-LINK00", "Record.dat.tmp-keep.me",
                                          "Record.dat.tmp-zzzzzz"}));
}

TEST_F(Store, PlantedTemporaryNamesDoNotStopTheSave)
{
    // Another user who can write the folder plants every name a process-id-and-counter scheme would use.
    for (int n = 0; n < 100; ++n) {
        const std::string planted = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        WriteBytes(planted, "");
        ASSERT_EQ(::chown(planted.c_str(), kNobody, kNobody), 0);
    }
    RankingStore store = StoreAt(path);
    store.load();
    EXPECT_TRUE(PlaceAndSave(store, kRound));
    EXPECT_EQ(ReadBytes(path), EncodeRecords(With(DefaultTable(), kRound)));
}

// --- Separate processes ----------------------------------------------------------------------------------

int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(fds[1]);
    char buf[4096];
    ssize_t got;
    std::string out;
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (output)
        *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Store, KilledSavesLeaveTheOldOrTheNewTableAndNoTemporaryFile)
{
    // The driver SIGKILLs its saving children at random moments and checks the file after each kill: it loads
    // and equals the table before or the table being saved; after one more save no temporary file is left.
    std::string figures;
    const int status = RunProgram({QUADRIX_SAVE_DRIVER, "torture", path, "300", std::to_string(::testing::UnitTest::GetInstance()->random_seed())}, &figures);
    EXPECT_EQ(status, 0) << figures;
    EXPECT_NE(figures.find("torn_or_unloadable=0 "), std::string::npos) << figures;
    EXPECT_NE(figures.find("temporaries_after_final_save=0 "), std::string::npos) << figures;
    RecordProperty("figures", figures);
}

TEST_F(Store, TwoCopiesPlacingRoundsLoseNoEntry)
{
    constexpr int kRounds = 150;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        std::filesystem::remove(path);
        const pid_t a = ::fork();
        if (a == 0) {
            ::execl(QUADRIX_SAVE_DRIVER, QUADRIX_SAVE_DRIVER, "place", path.c_str(), "0",
                std::to_string(kRounds).c_str(), std::to_string(seed).c_str(), nullptr);
            std::_Exit(127);
        }
        const int b = RunProgram({QUADRIX_SAVE_DRIVER, "place", path, "1", std::to_string(kRounds), std::to_string(seed)});
        int status = 0;
        ::waitpid(a, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(b, 0);

        // Every score is different, so the best five of all rounds of both copies must be the table.
        std::vector<RankRecord> all = savedriver::PlacedRounds(0, kRounds, seed);
        const std::vector<RankRecord> other = savedriver::PlacedRounds(1, kRounds, seed);
        all.insert(all.end(), other.begin(), other.end());
        std::sort(all.begin(), all.end(), [](const RankRecord& x, const RankRecord& y) { return x.Score < y.Score; });
        RankTable expected;
        std::copy_n(all.begin(), RankCount, expected.begin());
        RankingStore reader = StoreAt(path);
        ASSERT_EQ(reader.load(), LoadOutcome::Loaded);
        EXPECT_TRUE(SameTable(reader.table(), expected)) << "seed " << seed;
        EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{"Record.dat"});
    }
}

} // namespace
