// The game-services platform run by the real binary: its SQLite file under the store's rules.
#include "e2e/swerve_run.hpp"
#include "platform/core/log.hpp"
#include "platform/services/services_database.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace services_e2e_test {
namespace {

namespace fs = std::filesystem;
using e2e::RunResult;
using e2e::SwerveRun;
using e2e::TempFolder;
using platform::ServicesDatabase;

int LinesWith(const RunResult& result, const std::string& fragment) {
    int n = 0;
    for (const std::string& line : result.logLines) n += line.find(fragment) != std::string::npos;
    return n;
}

SwerveRun MenuForAFewFrames() {
    SwerveRun run;
    run.frames = 5;
    run.trace = false;
    return run;
}

// Damaged files are moved aside with one log line and replaced by a working file; a zero-byte file is
// simply a new one; a file locked by another process is left exactly as it was. The game runs on.
TEST(ServicesEndToEnd, ThePlatformFileIsMovedAsideOnlyWhenDamaged) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> prepare;
        bool movedAside;
        const char* logged;  // the one line's telling part, or null for none
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\x42'); }, true,
         "moved it to"},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 10); }, true, "moved it to"},
        {"zero bytes", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        ASSERT_EQ(e2e::RunSwerve(MenuForAFewFrames(), folder).status, 0);
        const fs::path file = folder.Path() / "data" / ServicesDatabase::kFileName;
        ASSERT_TRUE(fs::exists(file));
        c.prepare(file);
        const std::string before = testsupport::FileBytes(file);
        RunResult result = e2e::RunSwerve(MenuForAFewFrames(), folder);
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(LinesWith(result, "GameServices: "), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_EQ(LinesWith(result, c.logged), 1);
        }
        EXPECT_EQ(fs::exists(file.string() + ".corrupt"), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(testsupport::FileBytes(file.string() + ".corrupt"), before);
        }
        platform::LogCapture log;
        ServicesDatabase reopened(file);
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_TRUE(log.Lines().empty()) << "the run left a working file";
    }
}

TEST(ServicesEndToEnd, ALockedPlatformFileIsKeptAsItIs) {
    TempFolder folder;
    ASSERT_EQ(e2e::RunSwerve(MenuForAFewFrames(), folder).status, 0);
    const fs::path file = folder.Path() / "data" / ServicesDatabase::kFileName;
    const std::string before = testsupport::FileBytes(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    RunResult result = e2e::RunSwerve(MenuForAFewFrames(), folder);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(LinesWith(result, "kept as it is"), 1);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    EXPECT_EQ(testsupport::FileBytes(file), before);
}

}  // namespace
}  // namespace services_e2e_test
