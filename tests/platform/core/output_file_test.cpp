/*
 * Makes real writes fail and checks that OutputFile, and Log on top of it, report the failure with
 * the system's reason. Two means are used: the Linux device /dev/full, which refuses data as a
 * full disk does, and a lowered file size limit for the process. After a failure the tests look at
 * what is left on disk and at whether a fresh file works again.
 */
#include "platform/core/log.hpp"
#include "platform/core/output_file.hpp"
#include "support/file_bytes.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace output_file_test {
namespace {

namespace fs = std::filesystem;

using testsupport::FileBytes;

class OutputFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"swerve-output-file"};
    // Refers to temp, which has to stay declared above it, since members are initialised in order
    // of declaration.
    const fs::path& folder = temp.Path();
};

TEST_F(OutputFileTest, AFullDeviceFailsTheFirstWriteAndKeepsItsReason) {
    OutputFile out("/dev/full");
    EXPECT_FALSE(out.Failed()) << "opening works; writing does not";
    // Even this short line must fail in the call itself, and not wait in a buffer until Close.
    EXPECT_FALSE(out.Write("a line\n"));
    EXPECT_EQ(out.Error(), "No space left on device");
    EXPECT_FALSE(out.Write("another\n")) << "nothing more after a failure";
    EXPECT_FALSE(out.Close());
    out.Discard();
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is never removed";
}

TEST_F(OutputFileTest, AFileThatCannotGrowKeepsOnlyWholePieces) {
    // A process may not grow files beyond its limit: the write fails as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const fs::path file = folder / "lines.txt";
    OutputFile out(file.string());
    // With its newline a piece takes 31 bytes. Three make 93; a fourth would reach 124, past the
    // limit of 100, and the 7 bytes that still fit must not stay in the file.
    const std::string line(30, 'x');
    int written = 0;
    while (out.Write(line + "\n")) ++written;
    // The limit and the signal handler belong to the whole process, so they are put back before
    // the checks.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written, 3);
    EXPECT_EQ(out.Error(), "File too large");
    EXPECT_EQ(FileBytes(file), line + "\n" + line + "\n" + line + "\n");

    std::string why;
    EXPECT_FALSE(OutputFile::WriteWhole((folder / "missing" / "shot.png").string(), "png", why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_TRUE(OutputFile::WriteWhole((folder / "shot.png").string(), "png", why));
    EXPECT_EQ(FileBytes(folder / "shot.png"), "png");
}

TEST_F(OutputFileTest, TheLogSaysWhenItsFileStoppedTakingLines) {
    Log::SetEcho(false);
    ASSERT_TRUE(Log::OpenFile("/dev/full"));
    EXPECT_EQ(Log::FileError(), "") << "nothing written yet";
    Log::Info("a line that cannot be kept");
    EXPECT_EQ(Log::FileError(), "No space left on device");
    std::string why;
    EXPECT_FALSE(Log::CloseFile(&why));
    EXPECT_EQ(why, "No space left on device");

    const fs::path file = folder / "log.txt";
    // Opening another file starts afresh: the earlier failure must not keep this line out or make
    // CloseFile return false.
    ASSERT_TRUE(Log::OpenFile(file.string()));
    Log::Warning("kept");
    EXPECT_TRUE(Log::CloseFile());
    Log::SetEcho(true);
    EXPECT_EQ(FileBytes(file), "warning: kept\n");
}

}  // namespace
}  // namespace output_file_test
}  // namespace platform
