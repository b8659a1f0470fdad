// Where the running program loads and saves its ranking, through mdlMain, for a portable and an installed copy.
#include "core/records/RecordTestSupport.h"

#include "core/records/RankingStore.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFile.h"
#include "support/WindowTest.h"
#include "ui/platform/InstallLayout.h"
#include "ui/platform/ProgramFolder.h"
#include "ui/platform/RecordFacts.h"
#include "ui/records/mdlMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

using recordtest::Hex;
using recordtest::ReadBytes;
using recordtest::SameTable;
using recordtest::WriteBytes;

namespace {

// Restores one environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void Set(const std::optional<QString>& value)
    {
        if (value)
            qputenv(name_, value->toLocal8Bit());
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

RankTable TableWith(const char* name, std::int16_t score)
{
    RankTable t;
    ClearTable(t);
    t[0] = {name, score, 46000.0};
    return t;
}

// The fixture's folder as an install prefix: the program in games/, the installed data in share/ (the
// marker an install leaves); or, for a portable copy, the program in games/ with nothing beside.
class RecordPlace : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder.path()).mkpath("games"));
    }

    void MakeInstalled()
    {
        const QString marker = QDir(programFolder).filePath(QStringLiteral(QUADRIX_INSTALL_MARKER));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(marker).path()));
        WriteBytes(marker.toStdString(), "<component/>");
    }

    std::string At(const QString& relative) const { return folder.filePath(relative).toStdString(); }
    std::string Beside() const { return QDir(programFolder).filePath("Record.dat").toStdString(); }

    // What the program's own folder holds, so a test can see that nothing was written there.
    QStringList ProgramFolderEntries() const
    {
        return QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Places a round as the game window does, then starts afresh and loads, as the next run would.
    void PlaceAndRestart(const RankRecord& round)
    {
        mdlMain::PlaceRecord(round, 0);
        saved = mdlMain::Ranking();
        mdlMain::ClearRecords();
        mdlMain::LoadRecords();
    }

    // The ranking of a copy in programFolder, with Record.dat where the facts set up so far put it.
    void UseThisCopysRanking()
    {
        copyStore.emplace(ChooseRecordLocation(platform::GatherRecordFacts()));
        copyRanking.emplace(mdlMain::RankingSeam(), &*copyStore);
    }

    const QString programFolder = folder.filePath("games");
    platform::Override<std::function<QString()>> games{platform::ProgramFolderSeam(), [this] { return programFolder; }};
    EnvGuard xdg{"XDG_DATA_HOME"};
    EnvGuard home{"HOME"};
    RankTable saved{};
    std::optional<RankingStore> copyStore;
    std::optional<platform::Override<RankingStore*>> copyRanking;
};

struct CopyCase {
    const char* name;
    bool installed;
    std::optional<const char*> xdg;  // relative to the fixture's folder unless it is "relative"
    const char* expectedFile;        // relative to the fixture's folder
    bool oldTableBeside;             // a Record.dat beside the program before the first start
    bool perUserTableBefore;         // a per-user Record.dat already there
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordPlaceTable : public RecordPlace, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(RecordPlaceTable, LoadsSavesAndReloadsFromTheChosenFile)
{
    const CopyCase& c = GetParam();
    if (c.installed)
        MakeInstalled();
    home.Set(folder.filePath("home"));
    if (c.xdg)
        xdg.Set(std::string_view(*c.xdg) == "relative" ? QStringLiteral("data") : folder.filePath(*c.xdg));
    else
        xdg.Set(std::nullopt);

    const RankTable old = TableWith("OLD", 4);
    const RankTable mine = TableWith("MINE", 3);
    if (c.oldTableBeside) {
        ASSERT_TRUE(SaveRecordFile(Beside(), EncodeRecords(old)));
    }
    const std::string oldBytes = c.oldTableBeside ? ReadBytes(Beside()) : std::string();
    const std::string expected = At(c.expectedFile);
    if (c.perUserTableBefore) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(expected)).path()));
        ASSERT_TRUE(SaveRecordFile(expected, EncodeRecords(mine)));
    }
    const QStringList entriesBefore = ProgramFolderEntries();

    UseThisCopysRanking();
    EXPECT_EQ(mdlMain::Store().location().file, expected);
    mdlMain::LoadRecords();
    RankTable start;
    ClearTable(start);
    if (c.perUserTableBefore)
        start = mine;
    else if (c.oldTableBeside)
        start = old; // read as the starting table, whichever file it comes from
    EXPECT_TRUE(SameTable(mdlMain::Ranking(), start));

    PlaceAndRestart({"NEW", 2, 46368.0});
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(saved[0].Name, "NEW");
    EXPECT_EQ(saved[1].Name, start[0].Name);
    EXPECT_TRUE(SameTable(mdlMain::Ranking(), saved)) << "the next start reads back what was saved";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(expected)));
    if (expected != Beside()) {
        // Nothing is written beside a per-user copy: an old table there stays as it was, byte for byte.
        EXPECT_EQ(ProgramFolderEntries(), entriesBefore);
        if (c.oldTableBeside) {
            EXPECT_EQ(Hex(ReadBytes(Beside())), Hex(oldBytes));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordPlaceTable,
    ::testing::Values(
        CopyCase{"BuildTreeCopyBeside", false, "data", "games/Record.dat", false, false},
        CopyCase{"BuildTreeCopyKeepsItsTable", false, "data", "games/Record.dat", true, false},
        CopyCase{"InstalledCopyRunAsRootPerUser", true, "data", "data/quadrix/Record.dat", false, false},
        CopyCase{"InstalledCopyStartsFromTheOldTableBeside", true, "data", "data/quadrix/Record.dat", true, false},
        CopyCase{"InstalledCopyPrefersItsPerUserTable", true, "data", "data/quadrix/Record.dat", true, true},
        CopyCase{"XdgUnsetUsesHome", true, std::nullopt, "home/.local/share/quadrix/Record.dat", false, false},
        CopyCase{"XdgRelativeUsesHome", true, "relative", "home/.local/share/quadrix/Record.dat", true, false}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(RecordPlace, PerUserFolderThatCannotBeMadeIsReportedAndNothingIsLost)
{
    MakeInstalled();
    // Root can create folders anywhere, so a file in the folder's way is what makes creation fail here.
    WriteBytes(At("blocked"), "not a folder");
    xdg.Set(folder.filePath("blocked/data"));
    const RankTable old = TableWith("OLD", 4);
    ASSERT_TRUE(SaveRecordFile(Beside(), EncodeRecords(old)));
    const std::string oldBytes = ReadBytes(Beside());

    UseThisCopysRanking();
    mdlMain::LoadRecords();
    mdlMain::InsertRecord({"NEW", 2, 46368.0}, 0);
    const RankTable placed = mdlMain::Ranking();
    mdlMain::SaveRecords();

    EXPECT_EQ(messages.texts, QStringList{mdlMain::SaveFailedMessage(folder.filePath("blocked"), ENOTDIR)});
    EXPECT_EQ(messages.texts.value(0).count('\n'), 1) << "two lines: the fixed text, then path and reason";
    EXPECT_TRUE(SameTable(mdlMain::Ranking(), placed)) << "the table on screen keeps the new entry";
    EXPECT_EQ(Hex(ReadBytes(Beside())), Hex(oldBytes));
    EXPECT_EQ(ReadBytes(At("blocked")), "not a folder");
    EXPECT_EQ(ProgramFolderEntries(), QStringList{"Record.dat"});
}

} // namespace
