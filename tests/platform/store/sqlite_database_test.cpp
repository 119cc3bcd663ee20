#include "platform/store/sqlite_database.hpp"

#include "platform/store/sqlite_statement.hpp"

#include "platform/core/log.hpp"
#include "support/temp_folder.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace sqlite_database_test {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::SqliteConnection;
using platform::SqliteDatabase;
using platform::SqliteStatement;
using testsupport::TempFolder;

constexpr int kApplicationId = 0x7e570001;

SqliteDatabase::Options TestOptions(const fs::path& file) {
    SqliteDatabase::Options options;
    options.file = file;
    options.owner = "TestFile";
    options.applicationId = kApplicationId;
    options.schemaVersion = 3;
    options.schema = {"CREATE TABLE IF NOT EXISTS items (k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID"};
    options.busyTimeoutMs = 50;
    return options;
}

using Items = std::map<std::string, long long>;

// Reads every row; a negative value stands for rows that make no sense to the owner.
Items ReadItems(SqliteConnection& db) {
    Items items;
    SqliteStatement rows(db, "SELECT k, v FROM items");
    while (rows.Step()) {
        if (rows.Int(1) < 0) throw SqliteDatabase::Damaged("a negative count");
        items[rows.Text(0)] = rows.Int(1);
    }
    return items;
}

// Opens the file by the rules and writes one item when it can; returns what was loaded.
Items OpenAndAdd(const fs::path& file, bool* writable = nullptr) {
    Items items;
    SqliteDatabase database(TestOptions(file), [&](SqliteConnection& db) { items = ReadItems(db); });
    if (writable) *writable = database.Writable();
    if (database.Writable()) database.Connection()->Exec("INSERT OR REPLACE INTO items VALUES ('added', 1)");
    return items;
}

void RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The first column of the first row, as text.
std::string RawQuery(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** columns, char**) {
                *static_cast<std::string*>(out) = columns[0] ? columns[0] : "";
                return 1;
            },
            &value, nullptr);
    }
    sqlite3_close(db);
    return value;
}

// The owner's file with one item, as a earlier run left it.
void MakeOwnersFile(const fs::path& file) {
    OpenAndAdd(file);
    RawExec(file, "INSERT OR REPLACE INTO items VALUES ('kept', 7)");
}

TEST(SqliteDatabase, MakesItsSchemaOnceAndOpensItsOwnFileAgain) {
    for (bool zeroBytes : {false, true}) {
        SCOPED_TRACE(zeroBytes ? "an empty file" : "no file");
        TempFolder folder("sqlite");
        const fs::path file = folder.File("items.db");
        if (zeroBytes) std::ofstream(file).flush();
        LogCapture log;
        bool writable = false;
        EXPECT_TRUE(OpenAndAdd(file, &writable).empty());
        EXPECT_TRUE(writable);
        EXPECT_EQ(OpenAndAdd(file, &writable), (Items{{"added", 1}}));
        EXPECT_TRUE(writable);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

        // Read as another program would, so that nothing of the store's own opening is seen.
        EXPECT_EQ(RawQuery(file, "PRAGMA application_id"), std::to_string(kApplicationId));
        EXPECT_EQ(RawQuery(file, "PRAGMA user_version"), "3");
        EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode"), "wal");
    }
}

// Holds the file as a shell does after "PRAGMA locking_mode=EXCLUSIVE" and one read: in write-ahead
// mode no other connection may even read it.
struct ExclusiveHolder {
    explicit ExclusiveHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        held = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM items;", nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    }
    ~ExclusiveHolder() { sqlite3_close(db); }
    sqlite3* db = nullptr;
    bool held = false;
};

// Sound files that cannot be written now: whatever can be read is loaded, nothing on disk changes,
// and one line says that changes will not be kept.
struct UnavailableCase {
    const char* label;
    const char* folderName;
    void (*prepare)(const fs::path& file);
    Items loaded;
    const char* fragment;  // in the log line
};

const UnavailableCase kUnavailableCases[] = {
    {"newer schema version", "plain", [](const fs::path& f) { MakeOwnersFile(f); RawExec(f, "PRAGMA user_version = 4"); },
     {}, "schema version 4"},
    {"a folder in its place", "plain", [](const fs::path& f) { fs::create_directory(f); }, {}, "cannot be used"},
    // The read-only fallback names the file in a URI: these characters must not end its path.
    {"locked, in a folder whose name URIs reserve", "odd ?#%20 name", MakeOwnersFile, {{"added", 1}, {"kept", 7}},
     "using the values stored in it"},
};

TEST(SqliteDatabase, ASoundFileThatCannotBeWrittenIsReadAndLeftAsItIs) {
    for (const UnavailableCase& c : kUnavailableCases) {
        SCOPED_TRACE(c.label);
        TempFolder root("sqlite");
        const fs::path folder = root.File(c.folderName);
        fs::create_directories(folder);
        const fs::path file = folder / "items.db";
        c.prepare(file);
        std::unique_ptr<ExclusiveHolder> holder;
        if (std::string(c.label).starts_with("locked")) {
            holder = std::make_unique<ExclusiveHolder>(file);
            ASSERT_TRUE(holder->held);
        }
        const std::string bytes = fs::is_regular_file(file) ? testsupport::FileBytes(file) : "";

        LogCapture log;
        bool writable = true;
        EXPECT_EQ(OpenAndAdd(file, &writable), c.loaded);
        EXPECT_FALSE(writable);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.fragment), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("changes will not be kept"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("TestFile: " + file.string()), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
        if (!bytes.empty()) {
            EXPECT_EQ(testsupport::FileBytes(file), bytes);
        }
    }
}

TEST(SqliteDatabase, ContentTheLoaderRejectsIsMovedAsideWithItsLog) {
    TempFolder folder("sqlite");
    const fs::path file = folder.File("items.db");
    MakeOwnersFile(file);
    // Left in the write-ahead log by a process that dies with the file open: the moved file must take
    // its log along.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* writer = nullptr;
        sqlite3_open(file.c_str(), &writer);
        const int rc = sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; INSERT INTO items VALUES ('broken', -1)",
                                    nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    const std::string aside = file.string() + ".corrupt";
    fs::copy_file(file, folder.File("main.copy"));
    fs::copy_file(file.string() + "-wal", folder.File("wal.copy"));

    LogCapture log;
    bool writable = false;
    EXPECT_TRUE(OpenAndAdd(file, &writable).empty());
    EXPECT_TRUE(writable);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("a negative count"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("moved it to " + aside), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(testsupport::FileBytes(aside), testsupport::FileBytes(folder.File("main.copy")));
    EXPECT_EQ(testsupport::FileBytes(aside + "-wal"), testsupport::FileBytes(folder.File("wal.copy")));
    EXPECT_EQ(OpenAndAdd(file), (Items{{"added", 1}}));
}

}  // namespace
}  // namespace sqlite_database_test
