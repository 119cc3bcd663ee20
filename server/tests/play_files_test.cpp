// The browser build's files as /play/ serves them: types, the gzip copy, caching, and nothing outside
// the folder.
#include "play_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace play_files_test {
namespace {

namespace fs = std::filesystem;

// Lays out a small folder on disk and asks PlayFiles for paths in it, checking body, type,
// encoding and cache control of what comes back. The layout is written anew for each test and
// removed after it, so neither test sees the other's changes. One test walks paths that must be
// found, the other paths that must give no reply.
class PlayFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("swerve-play-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "page");
        Write(root / "page/index.html", "<html>");
        Write(root / "page/swerve.wasm", "wasm");
        // Differs from the plain file's text, so the body alone tells which copy was served.
        Write(root / "page/swerve.wasm.gz", "gzipped wasm");
        Write(root / "page/service-worker.js", "sw");
        // Really exists, one level above the served folder, so a lookup that climbed out would
        // find it.
        Write(root / "secret.txt", "outside");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path root;
};

TEST_F(PlayFilesTest, ServesEachFileWithItsTypeCachingAndGzipCopy) {
    const server::PlayFiles files(root / "page");
    struct Case {
        const char* path;
        bool gzip;
        const char* body;
        const char* type;
        const char* encoding;
        const char* cache;
    };
    // The service worker is asked for with gzip accepted but has no .gz beside it, so it must come
    // plain, with an empty encoding.
    const Case cases[] = {
        {"", true, "<html>", "text/html; charset=utf-8", "", "no-cache"},
        {"index.html", false, "<html>", "text/html; charset=utf-8", "", "no-cache"},
        {"swerve.wasm", true, "gzipped wasm", "application/wasm", "gzip", "public, max-age=3600"},
        {"swerve.wasm", false, "wasm", "application/wasm", "", "public, max-age=3600"},
        {"service-worker.js", true, "sw", "text/javascript; charset=utf-8", "", "no-cache"},
    };
    for (const Case& c : cases) {
        const auto reply = files.Find(c.path, c.gzip);
        ASSERT_TRUE(reply.has_value()) << c.path;
        EXPECT_EQ(reply->body, c.body) << c.path;
        EXPECT_EQ(reply->type, c.type) << c.path;
        EXPECT_EQ(reply->encoding, c.encoding) << c.path;
        EXPECT_EQ(reply->cacheControl, c.cache) << c.path;
    }
}

TEST_F(PlayFilesTest, FindsNothingOutsideTheFolderOrMissing) {
    const server::PlayFiles files(root / "page");
    // In the second path "a/.." cancels out and the remaining ".." climbs out of the folder; the
    // last treats a regular file as a folder.
    for (const char* path : {"../secret.txt", "a/../../secret.txt", "/etc/passwd", "missing.js", "swerve.wasm.gz/x"})
        EXPECT_FALSE(files.Find(path, true).has_value()) << path;
}

}  // namespace
}  // namespace play_files_test
