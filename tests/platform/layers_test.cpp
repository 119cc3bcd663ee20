// The source tree's own shape: every include of the platform runs down its layers, so that a lower
// layer builds, tests and can be swapped without what stands above it, and the libraries are reached
// only through the platform folder that wraps each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace layers_test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(SWERVE_TESTS_DIR).parent_path() / "src";

// The platform's folders from the bottom up: a folder includes its own headers and those of folders
// of a lower rank only. A folder that is not listed here has no place yet, which is a failure too.
const std::map<std::string, int> kRanks = {
    {"core", 0},      {"host", 0},     {"data", 1},  {"device", 1}, {"store", 1},
    {"physics", 2},   {"render", 2},   {"sound", 2}, {"input", 3},  {"ui", 4},
    {"animation", 5}, {"services", 5}, {"adnet", 5}, {"sdl", 6},    {"browser", 7}, {"app", 8},
};

// Which platform folders may include a library's headers.
struct Library {
    const char* prefix;  // of the header's name, as in <SDL2/SDL.h>
    std::set<std::string> folders;
};
const std::vector<Library> kLibraries = {
    // The browser's host drives the SDL one on the page's canvas and hands it the page's events.
    {"SDL", {"sdl", "browser"}},           {"box2d/", {"physics"}},           {"AL/", {"sound"}},
    {"sndfile", {"sound"}},     {"sqlite3", {"store"}},
};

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

const Library* LibraryOf(const Include& include) {
    if (include.quoted) return nullptr;
    for (const Library& library : kLibraries)
        if (include.header.rfind(library.prefix, 0) == 0) return &library;
    return nullptr;
}

TEST(SourceLayers, EveryPlatformIncludeRunsDownItsLayers) {
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "platform")) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        ++folders;
        const auto rank = kRanks.find(folder);
        ASSERT_NE(rank, kRanks.end()) << "platform/" << folder << " has no place among the layers";
        for (const Include& include : IncludesUnder(entry.path())) {
            if (!include.quoted) continue;
            // The protocol the services share with the server stands on the standard library alone.
            if (folder == "services" && include.header.rfind("protocol/", 0) == 0) continue;
            const std::string target = PlatformFolderOf(include.header);
            EXPECT_FALSE(target.empty()) << include.where << " includes \"" << include.header
                                         << "\": the platform knows nothing above it";
            if (target.empty() || target == folder) continue;
            const auto targetRank = kRanks.find(target);
            EXPECT_TRUE(targetRank != kRanks.end() && targetRank->second < rank->second)
                << include.where << " includes " << include.header << ", from a layer not below " << folder;
        }
    }
    EXPECT_EQ(folders, static_cast<int>(kRanks.size())) << "a layer listed here has no folder";
}

TEST(SourceLayers, LibrariesAreReachedOnlyThroughTheirPlatformFolder) {
    int libraryIncludes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
        if (!entry.is_directory()) continue;
        const fs::path relative = fs::relative(entry.path(), kSource);
        const bool platform = relative.begin()->string() == "platform";
        // Each folder once: the game's by their top folder, the platform's by their layer.
        if (std::distance(relative.begin(), relative.end()) != (platform ? 2 : 1) || relative == "platform") continue;
        const std::string folder = platform ? relative.filename().string() : "";
        for (const Include& include : IncludesUnder(entry.path())) {
            const Library* library = LibraryOf(include);
            if (!library) continue;
            ++libraryIncludes;
            EXPECT_TRUE(library->folders.contains(folder))
                << include.where << " includes <" << include.header << ">, which only its platform folder may";
        }
    }
    EXPECT_GT(libraryIncludes, 0) << "no library include was found: the check reads nothing";
}

}  // namespace
}  // namespace layers_test
