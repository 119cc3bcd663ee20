#include "platform/core/log.hpp"
#include "platform/core/log_once.hpp"
#include "support/file_bytes.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace log_test {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() {
        Log::SetEcho(false);
        EXPECT_TRUE(Log::OpenFile(file.string()));
    }
    ~LogFileTest() override {
        Log::CloseFile();
        Log::SetEcho(true);
    }
    testsupport::TempFolder folder{"swerve-log"};
    fs::path file = folder.File("log.txt");
};

// Messages built from a library's error text may carry breaks of their own; in the file each line
// still stands alone, with its level's prefix and its newline, and no empty line is added.
TEST_F(LogFileTest, EveryLineOfEveryMessageEndsWithANewline) {
    struct Case {
        LogLevel level;
        std::string message;
        std::string file;
        std::vector<std::string> captured;
    };
    const std::vector<Case> cases = {
        {LogLevel::Info, "one line", "one line\n", {"one line"}},
        {LogLevel::Warning, "ends with its own break\n", "warning: ends with its own break\n",
         {"ends with its own break"}},
        {LogLevel::Error, "first\nsecond", "error: first\nerror: second\n", {"first", "second"}},
        {LogLevel::Info, "dos\r\nbreaks\r\n", "dos\nbreaks\n", {"dos", "breaks"}},
        {LogLevel::Info, "a\n\nb", "a\n\nb\n", {"a", "", "b"}},
        {LogLevel::Info, "", "\n", {""}},
        {LogLevel::Detail, "from a library", "detail: from a library\n", {"from a library"}},
    };
    std::string expected;
    for (const Case& c : cases) {
        LogCapture log;
        Log::Write(c.level, c.message);
        EXPECT_EQ(log.Lines(), c.captured) << c.message;
        expected += c.file;
    }
    ASSERT_TRUE(Log::CloseFile());
    EXPECT_EQ(testsupport::FileBytes(file), expected);
}

TEST(LogOnceTest, EachDistinctLineOncePerOwner) {
    LogCapture log;
    LogOnce first;
    EXPECT_TRUE(first.Write(LogLevel::Info, "Device: vibrate"));
    EXPECT_FALSE(first.Write(LogLevel::Info, "Device: vibrate"));
    first.Warning("Device: vibrate");  // the same text at another level is the same notice
    first.Error("Invoke: no handler \"A\" on X");
    first.Error("Invoke: no handler \"B\" on X");
    first.Error("Invoke: no handler \"A\" on X");
    LogOnce second;
    second.Info("Device: vibrate");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Device: vibrate", "Invoke: no handler \"A\" on X",
                                                     "Invoke: no handler \"B\" on X", "Device: vibrate"}));
}

}  // namespace
}  // namespace log_test
}  // namespace platform
