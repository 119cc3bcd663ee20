// The real binary against a preference store and a game-services file that are sound but cannot be
// written: a read-only file or folder, a lock held by another process, a full disk at start. The player's
// stored values are used, the game runs, one warning for each file says that changes will not be kept,
// and nothing on disk is renamed. Also two games starting together on a fresh data folder, with the second
// held at the schema step of each file until the first has made them.
#include "e2e/swerve_run.hpp"
#include "programs/held_game.hpp"
#include "platform/services/services_database.hpp"
#include "platform/store/preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace store_contention_e2e_test {
namespace {

namespace fs = std::filesystem;
using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using platform::PreferenceStore;
using platform::ServicesDatabase;

constexpr const char* kNotKept = "changes will not be kept";
constexpr const char* kSignedIn = "GameServices: signed in as Player";
constexpr const char* kBoard = "test_board";

// The two files a run keeps in its data folder, each with a table a holder of its lock reads.
struct DataFile {
    const char* name;
    const char* warningPrefix;
    const char* table;
};
const DataFile kDataFiles[] = {
    {PreferenceStore::kFileName, "warning: PreferenceStore:", "preferences"},
    {ServicesDatabase::kFileName, "warning: GameServices:", "account"},
};

SwerveRun ShortRun() {
    SwerveRun run;
    run.frames = 3;
    return run;
}

// The warnings about one file of the data folder (the preference store's unless told).
std::vector<std::string> Warnings(const RunResult& result, const DataFile& file = kDataFiles[0]) {
    std::vector<std::string> lines;
    for (const auto& line : result.logLines)
        if (line.starts_with(file.warningPrefix)) lines.push_back(line);
    return lines;
}

// The file names in the data folder, sorted.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool HasAsideCopy(const fs::path& folder) {
    for (const auto& name : Listing(folder))
        if (name.find(".corrupt") != std::string::npos) return true;
    return false;
}

const nlohmann::json* GameManagerState(const RunResult& result) {
    if (result.trace.empty()) return nullptr;
    for (const auto& object : result.trace.back()["objects"])
        if (object["path"] == "Essentials/GameManager") return &object["components"]["GameManager"];
    return nullptr;
}

// A store as a player leaves it after changing the options: not the first opening, music off and the
// mirrored layout, none of which a first opening would choose.
void StoreChangedPreferences(const fs::path& dataDir) {
    TempFolder first;
    SwerveRun run = ShortRun();
    run.trace = false;
    run.dataDir = dataDir;
    ASSERT_EQ(e2e::RunSwerve(run, first).status, 0);
    PreferenceStore store(dataDir / PreferenceStore::kFileName);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
    store.SetInt("musicOn", 0);
    store.SetString("orientation", "RightToLeft");
    // And a player who has signed in on this device and holds a score, which a fresh file would not.
    store.SetInt("login", 1);
    ServicesDatabase services(dataDir / ServicesDatabase::kFileName);
    ASSERT_TRUE(services.IsPersistent());
    ASSERT_TRUE(services.SetAccountRemembered(true));
    ASSERT_TRUE(services.ReportScore(kBoard, "Player", 4321));
}

void ExpectChangedPreferencesOnDisk(const fs::path& dataDir) {
    PreferenceStore store(dataDir / PreferenceStore::kFileName);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
    EXPECT_EQ(store.GetInt("musicOn", -1), 0);
    EXPECT_EQ(store.GetInt("sfxOn", -1), 1);
    EXPECT_EQ(store.GetString("orientation"), "RightToLeft");
    ServicesDatabase services(dataDir / ServicesDatabase::kFileName);
    EXPECT_TRUE(services.IsPersistent());
    EXPECT_TRUE(services.AccountRemembered());
    const std::vector<ServicesDatabase::Score> scores = services.Scores(kBoard);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 4321);
}

// Holds a file the way an open sqlite3 shell does after "PRAGMA locking_mode=EXCLUSIVE" and one
// read: in write-ahead mode that lock keeps every other process out, readers included.
class ExclusiveHolder {
public:
    ExclusiveHolder(const fs::path& file, const std::string& table) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return;
        const std::string sql = "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM " + table + ";";
        held = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveHolder() { sqlite3_close(db); }
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;
    bool Held() const { return held; }

private:
    sqlite3* db = nullptr;
    bool held = false;
};

// A 64 KB filesystem mounted over the data folder in a mount namespace of this test process alone, and
// filled to the last byte. Needs the right to mount; Mounted() says whether it worked.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : folder(folder) {
        if (unshare(CLONE_NEWNS) != 0) {
            why = std::string("unshare: ") + std::strerror(errno);
            return;
        }
        // Nothing mounted here reaches the rest of the machine.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            why = std::string("mount: ") + std::strerror(errno);
            return;
        }
        mounted = true;
    }
    ~FullDisk() { Unmount(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted; }
    const std::string& Why() const { return why; }
    fs::path Filler() const { return folder / "filler"; }

    // Writes until the filesystem refuses: afterwards not one more byte fits.
    void Fill() const {
        std::FILE* out = std::fopen(Filler().c_str(), "wb");
        if (!out) return;
        const std::string block(512, 'x');
        while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {}
        while (std::fputc('x', out) != EOF && std::fflush(out) == 0) {}
        std::fclose(out);
    }
    void Free() const { fs::remove(Filler()); }
    void Unmount() {
        if (mounted) umount2(folder.c_str(), MNT_DETACH);
        mounted = false;
    }

private:
    fs::path folder;
    bool mounted = false;
    std::string why;
};

// One condition that leaves a sound store unwritable. Apply makes it (after the store was filled) and
// may skip the case; the returned object lifts it when it goes.
struct UnwritableCase {
    const char* label;
    bool unprivileged;
    std::function<std::shared_ptr<void>(const fs::path& dataDir)> apply;
};

std::shared_ptr<void> ReadOnlyFile(const fs::path& dataDir) {
    // The folder stays writable by anyone: only the files' own modes keep the game from writing.
    fs::permissions(dataDir, fs::perms::all);
    for (const DataFile& file : kDataFiles)
        fs::permissions(dataDir / file.name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return std::shared_ptr<void>(nullptr, [dataDir](void*) {
        for (const DataFile& file : kDataFiles)
            fs::permissions(dataDir / file.name, fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(dataDir, fs::perms::owner_all);
    });
}

std::shared_ptr<void> ReadOnlyFolder(const fs::path& dataDir) {
    // The files themselves could be written; the folder cannot take their journal files.
    for (const DataFile& file : kDataFiles)
        fs::permissions(dataDir / file.name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::group_write | fs::perms::others_read |
                                                 fs::perms::others_write);
    fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return std::shared_ptr<void>(nullptr, [dataDir](void*) { fs::permissions(dataDir, fs::perms::owner_all); });
}

std::shared_ptr<void> LockedByAnotherProcess(const fs::path& dataDir) {
    auto holders = std::make_shared<std::vector<std::unique_ptr<ExclusiveHolder>>>();
    for (const DataFile& file : kDataFiles) {
        holders->push_back(std::make_unique<ExclusiveHolder>(dataDir / file.name, file.table));
        EXPECT_TRUE(holders->back()->Held()) << "the test could not take the lock of " << file.name;
    }
    return holders;
}

// The store moves onto a small filesystem mounted over the data folder, which is then filled; lifted,
// the filler goes and the store comes back to the folder underneath. Skips the case where mounting is
// not permitted.
std::shared_ptr<void> FullDiskAtStart(const fs::path& dataDir) {
    const fs::path staged = dataDir.parent_path() / "staged";
    fs::rename(dataDir, staged);
    fs::create_directory(dataDir);
    auto disk = std::make_shared<FullDisk>(dataDir);
    if (!disk->Mounted()) {
        fs::remove(dataDir);
        fs::rename(staged, dataDir);
        [&] { GTEST_SKIP() << "cannot mount a small filesystem here (" << disk->Why() << ")"; }();
        return nullptr;
    }
    fs::copy(staged, dataDir, fs::copy_options::recursive);
    fs::remove_all(staged);
    disk->Fill();
    return std::shared_ptr<void>(nullptr, [disk, dataDir, staged](void*) {
        disk->Free();
        fs::copy(dataDir, staged, fs::copy_options::recursive);
        disk->Unmount();
        fs::copy(staged, dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    });
}

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.label; }

const UnwritableCase kUnwritableCases[] = {
    {"ReadOnlyFile", true, ReadOnlyFile},
    {"ReadOnlyFolder", true, ReadOnlyFolder},
    {"LockedByAnotherProcess", false, LockedByAnotherProcess},
    {"FullDiskAtStart", false, FullDiskAtStart},
};

class UnwritableStore : public ::testing::TestWithParam<UnwritableCase> {};

// What every unwritable case must show: the run used the stored values, said once for each file that
// changes are not kept, and left the data folder as it was.
void ExpectStoredValuesUsed(const RunResult& result, const std::vector<std::string>& before) {
    EXPECT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    for (const DataFile& file : kDataFiles) {
        SCOPED_TRACE(file.name);
        const std::vector<std::string> warnings = Warnings(result, file);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(result.logLines);
        EXPECT_NE(warnings[0].find(kNotKept), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file.name), std::string::npos) << warnings[0];
    }
    // The remembered account was read: the automatic sign-in succeeded.
    EXPECT_TRUE(result.LogContains(kSignedIn)) << ::testing::PrintToString(result.logLines);
    // The first-opening branch did not run: the stored marker was read.
    EXPECT_TRUE(result.LogContains("NOT First Time Opening")) << ::testing::PrintToString(result.logLines);
    const nlohmann::json* manager = GameManagerState(result);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ((*manager)["musicOn"], false);
    EXPECT_EQ((*manager)["orientation"], "RightToLeft");
    // Nothing was renamed or moved aside. (SQLite may have left an empty journal beside the file.)
    const std::vector<std::string> after = Listing(result.dataDir);
    EXPECT_FALSE(HasAsideCopy(result.dataDir)) << ::testing::PrintToString(after);
    for (const auto& name : before)
        EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name << " is gone";
}

// Once the condition is lifted, the store is the player's as before, and the next run uses and
// writes it without a warning.
void ExpectThePlayersStoreWritableAgain(const fs::path& dataDir) {
    ExpectChangedPreferencesOnDisk(dataDir);
    TempFolder again;
    SwerveRun run = ShortRun();
    run.dataDir = dataDir;
    RunResult next = e2e::RunSwerve(run, again);
    EXPECT_EQ(next.status, 0);
    for (const DataFile& file : kDataFiles) EXPECT_TRUE(Warnings(next, file).empty()) << ::testing::PrintToString(next.logLines);
    EXPECT_TRUE(next.LogContains("NOT First Time Opening"));
    ExpectChangedPreferencesOnDisk(dataDir);
}

TEST_P(UnwritableStore, IsReadAndKeptAsItWas) {
    const UnwritableCase& c = GetParam();
    TempFolder folder;
    const fs::path dataDir = folder.Path() / "data";
    fs::create_directories(dataDir);
    StoreChangedPreferences(dataDir);

    SwerveRun run = ShortRun();
    run.frames = 20;  // long enough for the automatic sign-in to complete
    run.unprivileged = c.unprivileged;
    {
        std::shared_ptr<void> condition = c.apply(dataDir);
        if (IsSkipped() || HasFatalFailure()) return;
        const std::vector<std::string> before = Listing(dataDir);
        ExpectStoredValuesUsed(e2e::RunSwerve(run, folder), before);
    }
    ExpectThePlayersStoreWritableAgain(dataDir);
}

INSTANTIATE_TEST_SUITE_P(Store, UnwritableStore, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.label); });

bool WaitForFile(const fs::path& file, pid_t process) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fs::exists(file);
}

// Two games start on a fresh data folder. The second has opened one of the (still empty) files and is
// held just before it sets up that file's schema; the first makes the whole data folder meanwhile.
// Released, the second must find the first one's file and use it, not call it unusable.
class FreshFolder : public ::testing::TestWithParam<DataFile> {};

TEST_P(FreshFolder, TwoGamesStartingTogetherShareOneFile) {
    const DataFile& heldAt = GetParam();
    TempFolder shared;
    const fs::path dataDir = shared.Path() / "data";
    const fs::path pause = shared.Path() / "pause";
    fs::create_directories(dataDir);
    fs::create_directories(pause);

    TempFolder heldFolder;
    SwerveRun held = ShortRun();
    held.dataDir = dataDir;
    held.program = SWERVE_HELD_GAME;
    held.environment = {std::string(held_game::kHeldAtVariable) + "=" + heldAt.name,
                        std::string(held_game::kFolderVariable) + "=" + pause.string()};
    pid_t heldPid = e2e::StartSwerve(held, heldFolder);
    const bool reached = WaitForFile(pause / held_game::kReached, heldPid);
    if (!reached) std::ofstream(pause / held_game::kGo).flush();
    ASSERT_TRUE(reached) << "the held game never reached the schema step";

    TempFolder firstFolder;
    SwerveRun first = ShortRun();
    first.dataDir = dataDir;
    RunResult firstResult = e2e::RunSwerve(first, firstFolder);
    std::ofstream(pause / held_game::kGo).flush();
    RunResult heldResult = e2e::WaitForSwerve(heldPid, held, heldFolder);

    EXPECT_EQ(firstResult.status, 0);
    EXPECT_EQ(heldResult.status, 0);
    for (const DataFile& file : kDataFiles) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(Warnings(firstResult, file).empty()) << ::testing::PrintToString(firstResult.logLines);
        EXPECT_TRUE(Warnings(heldResult, file).empty()) << ::testing::PrintToString(heldResult.logLines);
    }
    EXPECT_FALSE(HasAsideCopy(dataDir)) << ::testing::PrintToString(Listing(dataDir));

    ServicesDatabase services(dataDir / ServicesDatabase::kFileName);
    EXPECT_TRUE(services.IsPersistent());
    EXPECT_TRUE(services.ReportScore(kBoard, "Player", 1));

    PreferenceStore store(dataDir / PreferenceStore::kFileName);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 0);
    EXPECT_EQ(store.GetInt("musicOn"), 1);
    EXPECT_EQ(store.GetString("orientation"), "LeftToRight");
    // Held before its store existed, the second game found the first one's store made meanwhile.
    if (heldAt.name == kDataFiles[0].name) {
        EXPECT_FALSE(firstResult.LogContains("NOT First Time Opening"));
        EXPECT_TRUE(heldResult.LogContains("NOT First Time Opening")) << ::testing::PrintToString(heldResult.logLines);
    }
}

void PrintTo(const DataFile& file, std::ostream* os) { *os << file.name; }

INSTANTIATE_TEST_SUITE_P(HeldAtTheSchemaOf, FreshFolder, ::testing::ValuesIn(kDataFiles), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

}  // namespace
}  // namespace store_contention_e2e_test
