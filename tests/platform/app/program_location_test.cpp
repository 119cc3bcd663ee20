#include "platform/app/program_location.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace program_location_test {
namespace {

namespace fs = std::filesystem;

struct FindCase {
    const char* name;
    const char* startedAs;   // "@" in either stands for the fixture's root
    const char* searchPath;  // folders of the fixture, ':'-separated
    const char* found;       // relative to the fixture's root; "" for none
};

// A fixture of folders holding files named "game": runnable in bin1/, bin2/ and at the root, one that
// cannot be run in text/, a folder of that name in dir/, and a link in links/ to bin2's.
class ProgramLocationFind : public ::testing::TestWithParam<FindCase> {
protected:
    void SetUp() override {
        const fs::path& root = folder.Path();
        for (const char* runnable : {"bin1", "bin2", "."}) Write(root / runnable / "game", fs::perms::owner_all);
        Write(root / "text" / "game", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(root / "dir" / "game");
        fs::create_directories(root / "links");
        fs::create_symlink("../bin2/game", root / "links" / "game");
        was = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override { fs::current_path(was); }

    static void Write(const fs::path& file, fs::perms mode) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, mode);
    }
    std::string Folders(std::string text) const {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, Root().string());
        return text;
    }
    fs::path Root() const { return fs::canonical(folder.Path()); }

    testsupport::TempFolder folder{"program-location"};
    fs::path was;
};

TEST_P(ProgramLocationFind, FindsTheFileAShellWouldRun) {
    const FindCase& c = GetParam();
    const fs::path found = ProgramLocation::Find(Folders(c.startedAs), Folders(c.searchPath));
    if (std::string(c.found).empty()) {
        EXPECT_TRUE(found.empty()) << found;
    } else {
        EXPECT_EQ(found, (Root() / c.found).lexically_normal());
    }
}

const FindCase kFindCases[] = {
    {"FirstRunnableFolderOfThePathWins", "game", "@/text:@/bin1:@/bin2", "bin1/game"},
    {"AFolderOfThatNameIsPassedOver", "game", "@/dir:@/bin2", "bin2/game"},
    {"NoRunnableFileInThePath", "game", "@/text:@/dir", ""},
    {"AnEmptyPathEntryIsTheCurrentFolder", "game", "@/text::@/bin2", "game"},
    {"ANameWithASlashIsNotLookedUp", "bin2/game", "@/bin1", "bin2/game"},
    {"AnAbsoluteName", "@/bin1/game", "", "bin1/game"},
    {"ALinkLeadsToItsTarget", "links/game", "", "bin2/game"},
    {"ALinkInThePathLeadsToItsTarget", "game", "@/links:@/bin1", "bin2/game"},
    {"ANamedFileThatCannotRun", "text/game", "@/bin1", ""},
    {"NoName", "", "@/bin1", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgramLocationFind, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace program_location_test
}  // namespace platform
