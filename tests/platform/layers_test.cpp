// What the build's include roots cannot hold. Each layer is a library that reaches only the headers of
// the libraries it links (src/CMakeLists.txt), so an include across layers does not compile; but the
// folders that share one library see each other whole, and a quoted include is looked for beside the
// including file first, so one that climbs out of its folder reaches headers no library offers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace layers_test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(SWERVE_TESTS_DIR).parent_path() / "src";

struct Include {
    std::string where;  // "platform/input/script_player.cpp:10"
    std::string header;
    bool quoted;
};

std::vector<Include> IncludesUnder(const fs::path& folder) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, directive)) continue;
            const std::string where = fs::relative(entry.path(), kSource).string() + ":" + std::to_string(number);
            found.push_back({where, m[2].str(), m[1].str() == "\""});
        }
    }
    return found;
}

// "platform/ui/text.hpp" -> "ui"; "" for a header outside the platform.
std::string PlatformFolderOf(const std::string& header) {
    static const std::string prefix = "platform/";
    if (header.rfind(prefix, 0) != 0) return "";
    const std::size_t slash = header.find('/', prefix.size());
    return slash == std::string::npos ? "" : header.substr(prefix.size(), slash - prefix.size());
}

// The presentation library's folders from the bottom up: a folder includes its own headers and those
// of folders of a lower rank only, so that pictures build without widgets and widgets without clips.
const std::map<std::string, int> kPresentationRanks = {
    {"render", 0}, {"device", 0}, {"input", 1}, {"ui", 2}, {"animation", 3},
};

TEST(SourceLayers, ThePresentationFoldersIncludeOnlyDownwards) {
    for (const auto& [folder, rank] : kPresentationRanks) {
        ASSERT_TRUE(fs::is_directory(kSource / "platform" / folder)) << "platform/" << folder << " is gone";
        for (const Include& include : IncludesUnder(kSource / "platform" / folder)) {
            const auto target = kPresentationRanks.find(PlatformFolderOf(include.header));
            if (!include.quoted || target == kPresentationRanks.end() || target->first == folder) continue;
            EXPECT_LT(target->second, rank)
                << include.where << " includes " << include.header << ", from a folder not below " << folder;
        }
    }
}

TEST(SourceLayers, NoIncludeClimbsOutOfItsFolder) {
    int quoted = 0;
    for (const Include& include : IncludesUnder(kSource)) {
        if (!include.quoted) continue;
        ++quoted;
        EXPECT_EQ(include.header.find(".."), std::string::npos)
            << include.where << " includes \"" << include.header
            << "\": a header is named from its library's root, never from the including file";
    }
    EXPECT_GT(quoted, 0) << "no include was found: the check reads nothing";
}

}  // namespace
}  // namespace layers_test
