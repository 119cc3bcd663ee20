/*
 * Checks the preference store against real files in a temporary folder. The tests bring a file
 * into some state, open a store on it and look at the values, the log lines and the files left
 * behind. Opening the file again with a second store separates what reached the disk from what
 * lived only in memory. Tables of cases carry plain function pointers, so one test body serves
 * many inputs. Raw SQLite connections and a forked child play the part of other processes, and the
 * blocks around stores matter because they decide when a file is closed.
 */
#include "platform/store/preference_store.hpp"

#include "platform/core/data_folder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "support/temp_folder.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace preference_store_test {
namespace {

using platform::LogCapture;
using platform::PreferenceStore;
using testsupport::TempFolder;

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the function returns. Earlier content is replaced, not extended.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // Declared before the path because members are initialized in order and the next initializer
    // calls this one. GoogleTest builds a new fixture for each test, so tests do not share files.
    TempFolder folder{"prefs"};
    std::filesystem::path file = folder.File(PreferenceStore::kFileName);
};

TEST_F(PreferenceStoreTest, AbsentKeysReadAsTheDefaults) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("musicOn"));
    // Without an explicit fallback an absent integer reads as 0 and an absent text as the empty
    // string, so HasKey is what tells absence from a stored 0 or "".
    EXPECT_EQ(store.GetInt("musicOn"), 0);
    EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 1);
    EXPECT_EQ(store.GetString("orientation"), "");
}

// What a write leaves behind, read back at once and after the store has been reopened.
struct WriteCase {
    const char* label;
    void (*write)(PreferenceStore&);
    // Runs twice per case, on the store that wrote and on one opened afterwards, so it must only
    // read.
    void (*check)(const PreferenceStore&);
};

const WriteCase kWriteCases[] = {
    {"int",
     [](PreferenceStore& s) { s.SetInt("musicOn", 1); },
     [](const PreferenceStore& s) {
         EXPECT_TRUE(s.HasKey("musicOn"));
         EXPECT_EQ(s.GetInt("musicOn"), 1);
         // The fallback differs from the stored value, so a lookup that missed the key would give
         // 5 and fail here.
         EXPECT_EQ(s.GetInt("musicOn", 5), 1);
     }},
    {"int overwritten, last value wins",
     [](PreferenceStore& s) { s.SetInt("sfxOn", 1); s.SetInt("sfxOn", 0); },
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("sfxOn", 7), 0); }},
    {"32-bit limits",
     [](PreferenceStore& s) { s.SetInt("low", INT_MIN); s.SetInt("high", INT_MAX); },
     [](const PreferenceStore& s) {
         EXPECT_EQ(s.GetInt("low"), INT_MIN);
         EXPECT_EQ(s.GetInt("high"), INT_MAX);
     }},
    {"keys are case-sensitive",
     [](PreferenceStore& s) { s.SetString("orientation", "RightToLeft"); },
     [](const PreferenceStore& s) {
         EXPECT_EQ(s.GetString("orientation"), "RightToLeft");
         EXPECT_FALSE(s.HasKey("Orientation"));
         EXPECT_EQ(s.GetString("ORIENTATION"), "");
     }},
    {"empty text is stored, not absent",
     [](PreferenceStore& s) { s.SetString("selectedBGM", ""); },
     [](const PreferenceStore& s) {
         EXPECT_TRUE(s.HasKey("selectedBGM"));
         EXPECT_EQ(s.GetString("selectedBGM"), "");
     }},
    {"text that looks like SQL, quotes, a NUL and non-ASCII stays verbatim",
     [](PreferenceStore& s) {
         // The length is passed because a string built from the literal alone would end at the
         // NUL, after 30 bytes, and the part behind it would go untested.
         s.SetString("it's", std::string("'); DROP TABLE preferences; --\0ção|\"", 37));
     },
     [](const PreferenceStore& s) {
         EXPECT_EQ(s.GetString("it's"), std::string("'); DROP TABLE preferences; --\0ção|\"", 37));
     }},
    {"a key holds one value: the other kind reads as its default",
     [](PreferenceStore& s) { s.SetInt("login", 1); s.SetString("login", "yes"); s.SetString("Tutorial", "x"); s.SetInt("Tutorial", 3); },
     [](const PreferenceStore& s) {
         // Both orders are covered: "login" goes from integer to text and "Tutorial" from text to
         // integer. The later write decides the kind, and asking for the other kind gives the
         // fallback, here -1, with no conversion.
         EXPECT_EQ(s.GetString("login"), "yes");
         EXPECT_EQ(s.GetInt("login", -1), -1);
         EXPECT_EQ(s.GetInt("Tutorial"), 3);
         EXPECT_EQ(s.GetString("Tutorial"), "");
     }},
};

TEST_F(PreferenceStoreTest, WritesReadBackAtOnceAndAfterReopening) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.label);
        // Each case starts without keys from the one before. Both stores of the previous round are
        // closed by now, and removing a file that does not exist is no error.
        std::filesystem::remove(file);
        {
            PreferenceStore store(file);
            c.write(store);
            c.check(store);
        }
        PreferenceStore reopened(file);
        EXPECT_TRUE(reopened.IsPersistent());
        c.check(reopened);
    }
}

// The file's data version, as another connection sees it: it moves with every commit the store makes.
class CommitWatch {
public:
    // Has to be a connection of its own: SQLite changes data_version for commits made by other
    // connections, not for those made through the connection that asks.
    explicit CommitWatch(const std::filesystem::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    ~CommitWatch() { sqlite3_close(db); }
    long long Version() const {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr), SQLITE_OK);
        // Only values read through the same connection can be compared, and only for equality; the
        // number itself has no meaning. If the query gives no row the result is -1.
        const long long version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return version;
    }

private:
    sqlite3* db = nullptr;
};

// Starting the game writes back choices it has just read; those writes must not each sync the disk.
TEST_F(PreferenceStoreTest, AWriteOfTheValueTheFileHoldsCommitsNothing) {
    {
        PreferenceStore store(file);
        store.SetInt("musicOn", 1);
        store.SetString("selectedDiz", "Nyan");
    }
    PreferenceStore store(file);  // the values now come from the file
    CommitWatch watch(file);
    // Taken after the store is open, so that commits made while opening do not count.
    const long long start = watch.Version();
    store.SetInt("musicOn", 1);
    store.SetString("selectedDiz", "Nyan");
    EXPECT_EQ(watch.Version(), start);

    struct Change {
        const char* label;
        void (*write)(PreferenceStore&);
    };
    // The order matters, since the changes build on each other. The first leaves the integer 0
    // under "musicOn", so the second writes the same digits as a text and differs in kind alone.
    // The last shows that an empty text is not taken for an absent key.
    const Change changes[] = {
        {"another value", [](PreferenceStore& s) { s.SetInt("musicOn", 0); }},
        {"the same digits as a text", [](PreferenceStore& s) { s.SetString("musicOn", "0"); }},
        {"a new key", [](PreferenceStore& s) { s.SetInt("sfxOn", 1); }},
        {"an empty text where there was none", [](PreferenceStore& s) { s.SetString("selectedBGM", ""); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.label);
        const long long before = watch.Version();
        c.write(store);
        EXPECT_NE(watch.Version(), before);
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("musicOn"), "0");
    EXPECT_EQ(reopened.GetString("selectedDiz"), "Nyan");
    EXPECT_EQ(reopened.GetInt("sfxOn"), 1);
    EXPECT_TRUE(reopened.HasKey("selectedBGM"));
}

TEST_F(PreferenceStoreTest, TheWorldHasOneStoreInItsDataFolder) {
    platform::World world;
    world.AddService<platform::DataFolder>(folder.Path());
    PreferenceStore& store = PreferenceStore::Of(world);
    // Compares addresses: asking the world twice must give the same object, not two stores on one
    // file.
    EXPECT_EQ(&PreferenceStore::Of(world), &store);
    EXPECT_EQ(store.File(), file);
    store.SetInt("musicOn", 1);
    // A second store opens the file while the first is still open, so the value must have been
    // committed by the setter and not be waiting for the close.
    EXPECT_EQ(PreferenceStore(file).GetInt("musicOn"), 1);
}

// Fills a store and closes it, so that the whole content sits in the main file.
std::string WriteSampleStore(const std::filesystem::path& file) {
    {
        PreferenceStore store(file);
        // 120 texts of 300 characters make about 36,000 bytes, enough to fill several database
        // pages, which the cases that cut or overwrite the file rely on.
        for (int i = 0; i < 120; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    return testsupport::FileBytes(file);
}

struct DamageCase {
    const char* label;
    void (*damage)(const std::filesystem::path&);
};

const DamageCase kDamageCases[] = {
    {"truncated to half", [](const std::filesystem::path& f) {
         std::string bytes = WriteSampleStore(f);
         WriteBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"truncated inside the header", [](const std::filesystem::path& f) {
         // A SQLite header takes 100 bytes, so 60 leave it incomplete.
         WriteBytes(f, WriteSampleStore(f).substr(0, 60));
     }},
    {"garbage", [](const std::filesystem::path& f) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = static_cast<char>(random());
         WriteBytes(f, bytes);
     }},
    {"a page overwritten", [](const std::filesystem::path& f) {
         std::string bytes = WriteSampleStore(f);
         // With 4096-byte pages this overwrites offsets 4104 to 8191, the second page except its
         // first 8 bytes. The header and the first page stay intact, so the damage lies deeper
         // than the start of the file.
         for (std::size_t i = 4096 + 8; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(f, bytes);
     }},
    {"another program's database", [](const std::filesystem::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         // A sound SQLite file, but with a foreign table: being readable is not enough for the
         // store to accept it.
         sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"a value that is neither an integer nor a text", [](const std::filesystem::path& f) {
         { PreferenceStore(f).SetInt("musicOn", 1); }
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "INSERT INTO preferences VALUES ('volume', 0.5)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

TEST_F(PreferenceStoreTest, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.label);
        // Clears the moved file of the previous case too; otherwise the new one would get another
        // name and the comparison below would read the old one.
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directory(folder.Path());
        c.damage(file);
        // Taken before the store opens, as opening moves this file away and puts a new one in its
        // place.
        const std::string damaged = testsupport::FileBytes(file);

        // Starts after the damage is done, so lines logged while preparing the file are not
        // counted. It stays active to the end of the round.
        LogCapture log;
        {
            PreferenceStore store(file);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_NE(log.Lines()[0].find("moved it to"), std::string::npos) << log.Lines()[0];
            EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
            EXPECT_TRUE(store.IsPersistent());
            // The sample stores held "key0", so its absence shows that nothing was carried over
            // from the damaged file.
            EXPECT_FALSE(store.HasKey("key0"));
            EXPECT_EQ(store.GetInt("FIRSTTIMEOPENING", 1), 1);
            store.SetInt("FIRSTTIMEOPENING", 0);
        }
        const std::filesystem::path aside = file.string() + ".corrupt";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(testsupport::FileBytes(aside), damaged);
        // Reading 0 against a fallback of 1 proves the replacement file kept the write. The line
        // count after it shows that this opening found nothing more to report.
        EXPECT_EQ(PreferenceStore(file).GetInt("FIRSTTIMEOPENING", 1), 0);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    WriteBytes(file, "first garbage, long enough to be read as a database header..........................................");
    { PreferenceStore store(file); }
    // By now a new database stands at this path, since the first garbage was moved aside; this
    // overwrites it.
    WriteBytes(file, "second garbage, also long enough to be read as a database header.......................................");
    { PreferenceStore store(file); }
    EXPECT_EQ(testsupport::FileBytes(file.string() + ".corrupt").substr(0, 5), "first");
    // The first name is taken, so a number is added to it.
    EXPECT_EQ(testsupport::FileBytes(file.string() + ".corrupt1").substr(0, 6), "second");
}

TEST_F(PreferenceStoreTest, AFolderThatCannotHoldTheFileLeavesTheStoreInMemory) {
    LogCapture log;
    // The parent folders are never created, so no database file can be made there.
    PreferenceStore store(folder.File("missing/sub") / PreferenceStore::kFileName);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(store.IsPersistent());
    store.SetString("orientation", "LeftToRight");
    EXPECT_EQ(store.GetString("orientation"), "LeftToRight");
}

// Another process holds the file (as a shell does after "PRAGMA locking_mode=EXCLUSIVE" and one read),
// beyond the store's wait: the stored values are still used, and writes are kept in memory only.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenUsesItsValuesAndKeepsChangesInMemory) {
    {
        PreferenceStore store(file);
        store.SetInt("musicOn", 1);
        store.SetString("orientation", "RightToLeft");
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM preferences;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        PreferenceStore store(file);
        // The block closes this store before the holder lets go, so the store never gets a chance
        // to write.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("musicOn"), 1);
        EXPECT_EQ(store.GetString("orientation"), "RightToLeft");
        store.SetInt("musicOn", 0);
        store.SetString("selectedDiz", "Nyan");
        EXPECT_EQ(store.GetInt("musicOn", 5), 0);
        EXPECT_EQ(store.GetString("selectedDiz"), "Nyan");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("changes will not be kept"), std::string::npos) << log.Lines()[0];
    }
    sqlite3_close(holder);
    // A locked file is not a damaged one and must stay in place.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt"));
    PreferenceStore reopened(file);
    EXPECT_TRUE(reopened.IsPersistent());
    // Still the value from before the lock, as the 0 set meanwhile lived only in memory.
    EXPECT_EQ(reopened.GetInt("musicOn"), 1);
    EXPECT_FALSE(reopened.HasKey("selectedDiz"));
}

// "n12". Appended rather than "n" + std::to_string(i), which GCC 12 at -O2 warns about falsely.
std::string Numbered(const char* prefix, int i) { return std::string(prefix).append(std::to_string(i)); }

// The child writes increasing values and reports each write once it has returned; the parent kills
// it at a random moment. Every reported write must be found after reopening the file.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int first, int reportFd) {
    PreferenceStore store(file);
    for (int i = first;; ++i) {
        // Odd numbers go in as integers and even ones as texts, so both setters are tested: 3
        // gives n3 = 3, while 4 gives t4 = "value 4".
        if (i % 2)
            store.SetInt(Numbered("n", i), i);
        else
            store.SetString(Numbered("t", i), Numbered("value ", i));
        store.SetInt("last", i);
        // Reported only after both writes returned, so a report of 4 vouches for t4 and for
        // "last". If the pipe fails, _exit ends the child without running the parent's test code
        // or cleanup.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
}

// Reads reports until `wanted` of them arrived or the pipe ends; returns the highest one.
int ReadReports(int fd, int wanted, int highest) {
    int value = 0;
    // A negative count means reading until the pipe ends. If no report arrives, the value passed
    // in comes back unchanged.
    for (int n = 0; wanted < 0 || n < wanted; ++n) {
        if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
        // The writer counts upwards, so the latest report is also the highest.
        highest = value;
    }
    return highest;
}

TEST_F(PreferenceStoreTest, KillingTheWriterLosesNoReturnedWrite) {
    std::mt19937 random(20240611);
    // Carried from round to round, so each child continues the numbering in the same file.
    int stored = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(Numbered("round ", round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // No store is open in the parent at this point, because the one below is local to the
        // round. SQLite connections must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteUntilKilled(file, stored + 1, pipeFds[1]);
        }
        // While the parent held its own write end open, the pipe would never end and the last
        // reading below would block forever.
        close(pipeFds[1]);
        int reported = ReadReports(pipeFds[0], std::uniform_int_distribution<int>(1, 120)(random), stored);
        // A pause of up to 3 ms lets the kill land at different points within a write.
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
        // Collects what the child reported between the first batch and its death; those writes
        // count as returned too.
        reported = ReadReports(pipeFds[0], -1, reported);
        close(pipeFds[0]);

        PreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_GT(reported, stored);
        // Starts from 1, so values from earlier rounds must have survived the later kills as well.
        for (int i = 1; i <= reported; ++i) {
            if (i % 2) {
                ASSERT_EQ(store.GetInt(Numbered("n", i), -1), i);
            } else {
                ASSERT_EQ(store.GetString(Numbered("t", i)), Numbered("value ", i));
            }
        }
        // May be one ahead: if the child dies after storing "last" = 54 but before reporting it,
        // the reports end at 53. The next round then starts from 55.
        ASSERT_GE(store.GetInt("last"), reported);
        stored = store.GetInt("last");
    }
}

}  // namespace
}  // namespace preference_store_test
