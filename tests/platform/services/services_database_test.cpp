#include "platform/services/services_database.hpp"

#include "platform/core/log.hpp"
#include "support/temp_folder.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace services_database_test {
namespace {

namespace fs = std::filesystem;
using platform::ConflictResolutionStrategy;
using platform::LogCapture;
using platform::ServicesDatabase;

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A file with a score of 40 on "board".
void MakeRealFile(const fs::path& file) {
    ServicesDatabase db(file);
    ASSERT_TRUE(db.ReportScore("board", "Tester", 40));
    for (int i = 0; i < 50; ++i) db.Increment("padding" + std::to_string(i), i);
}

class ServicesDatabaseTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder{"swerve-services-db"};
    fs::path file = folder.File(ServicesDatabase::kFileName);
};

TEST_F(ServicesDatabaseTest, KeepsWhatWasWrittenAcrossOpens) {
    {
        ServicesDatabase db(file);
        EXPECT_TRUE(db.IsPersistent());
        EXPECT_FALSE(db.AccountRemembered());
        EXPECT_TRUE(db.SetAccountRemembered(true));
        EXPECT_TRUE(db.ReportScore("board", "Tester", 40));
        EXPECT_TRUE(db.ReportScore("board", "Tester", 20));
        EXPECT_TRUE(db.Unlock("first"));
    }
    ServicesDatabase again(file);
    EXPECT_TRUE(again.AccountRemembered());
    ASSERT_EQ(again.Scores("board").size(), 1u);
    EXPECT_EQ(again.Scores("board")[0].score, 40);
    EXPECT_TRUE(again.AchievementState("first").unlocked);
    EXPECT_FALSE(again.AchievementState("second").unlocked);
}

// A damaged or foreign file is moved aside with one log line and a new, working file takes its place.
TEST_F(ServicesDatabaseTest, MovesAnUnusableFileAsideWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"garbage", [&] { Write(file, std::string(3000, '\x5A')); }},
        {"truncated", [&] {
             MakeRealFile(file);
             const std::string whole = testsupport::FileBytes(file);
             Write(file, whole.substr(0, whole.size() / 2 + 100));
         }},
        {"another database", [&] {
             sqlite3* other = nullptr;
             sqlite3_open(file.c_str(), &other);
             sqlite3_exec(other, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        c.make();
        const std::string before = testsupport::FileBytes(file);
        LogCapture log;
        ServicesDatabase db(file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(testsupport::FileBytes(file.string() + ".corrupt"), before) << "the old bytes are kept aside";
        EXPECT_TRUE(db.IsPersistent());
        EXPECT_TRUE(db.ReportScore("board", "Tester", 5));
        EXPECT_EQ(db.Scores("board").size(), 1u);
    }
}

TEST_F(ServicesDatabaseTest, AZeroByteFileIsANewEmptyFile) {
    Write(file, "");
    LogCapture log;
    ServicesDatabase db(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(db.IsPersistent());
    EXPECT_TRUE(db.Open("record", ConflictResolutionStrategy::UseLongestPlaytime).has_value());
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

// Held by another process: the file is left exactly as it is, and this run goes on with a copy in memory.
TEST_F(ServicesDatabaseTest, KeepsALockedFileAndWorksInMemory) {
    MakeRealFile(file);
    const std::string before = testsupport::FileBytes(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        ServicesDatabase db(file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("kept as it is"), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(db.IsPersistent());
        ASSERT_EQ(db.Scores("board").size(), 1u);
        EXPECT_EQ(db.Scores("board")[0].score, 40) << "the copy holds what the file holds";
        EXPECT_TRUE(db.ReportScore("board", "Tester", 90));
        EXPECT_EQ(db.Scores("board")[0].score, 90);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(testsupport::FileBytes(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    ServicesDatabase after(file);
    EXPECT_EQ(after.Scores("board")[0].score, 40);
}

// A file of ours made with another schema version may be a newer game's: it is kept as it is, not moved
// aside, and since its rows cannot be read this run starts empty in memory.
TEST_F(ServicesDatabaseTest, KeepsAFileOfAnotherSchemaVersion) {
    MakeRealFile(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const std::string before = testsupport::FileBytes(file);
    {
        LogCapture log;
        ServicesDatabase db(file);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("schema version 2"), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(db.IsPersistent());
        EXPECT_TRUE(db.Scores("board").empty());
        EXPECT_TRUE(db.ReportScore("board", "Tester", 90));
        ASSERT_EQ(db.Scores("board").size(), 1u);
        EXPECT_EQ(db.Scores("board")[0].score, 90);
    }
    EXPECT_EQ(testsupport::FileBytes(file), before);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

// A read-only file keeps its bytes; this run reads a copy of them. The super-user writes anyway, so the
// case cannot be set up for it.
TEST_F(ServicesDatabaseTest, KeepsAReadOnlyFileAndReadsACopy) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
    MakeRealFile(file);
    const std::string before = testsupport::FileBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        LogCapture log;
        ServicesDatabase db(file);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(db.IsPersistent());
        ASSERT_EQ(db.Scores("board").size(), 1u);
        EXPECT_EQ(db.Scores("board")[0].score, 40);
        EXPECT_TRUE(db.ReportScore("board", "Tester", 90));
    }
    EXPECT_EQ(testsupport::FileBytes(file), before);
    fs::permissions(file, fs::perms::owner_all);
}

// Twenty commits from one version: every one is kept and takes part when the conflict is settled, not
// only the first and the last. A commit on top of the head in between is not part of the conflict.
TEST_F(ServicesDatabaseTest, TwentyConflictingCommitsAreAllSettledTogether) {
    struct Case {
        ConflictResolutionStrategy strategy;
        std::uint8_t settled;  // the byte of the version that wins
    };
    const Case cases[] = {
        {ConflictResolutionStrategy::UseLongestPlaytime, 7},  // the longest played, committed eighth
        {ConflictResolutionStrategy::UseMostRecentlySaved, 19},
        {ConflictResolutionStrategy::UseOriginal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.strategy));
        testsupport::TempFolder own("swerve-services-db-conflict");
        ServicesDatabase db(own.File(ServicesDatabase::kFileName));
        const auto opened = db.Open("record", c.strategy);
        ASSERT_TRUE(opened.has_value());
        std::optional<platform::SavedGameHandle> head;
        for (std::uint8_t i = 0; i < 20; ++i) {
            const std::int64_t playTime = i == 7 ? 100000 : 1000 + i;
            const auto committed = db.Commit(*opened, "Last save", {i}, 100 + i, playTime);
            ASSERT_TRUE(committed.has_value());
            if (i == 0) head = committed;
        }
        // The first device goes on from its own version: that moves the head, and is no conflicting version.
        ASSERT_TRUE(db.Commit(*head, "Last save", {0}, 99, 1).has_value());
        EXPECT_EQ(db.VersionCount("record"), 22);
        const auto settled = db.Open("record", c.strategy);
        ASSERT_TRUE(settled.has_value());
        EXPECT_EQ(db.Read(*settled), (std::vector<std::uint8_t>{c.settled}));
    }
}

}  // namespace
}  // namespace services_database_test
