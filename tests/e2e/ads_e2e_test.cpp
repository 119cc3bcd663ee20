// Advertisements through the real binary, headless: the interstitial at the game over, the rewarded
// video of the menu's reward button, the banner's ten seconds and the requests of both modes, read back
// from traces and logs.
#include "reference_picture.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace e2e {
namespace ads_e2e_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kDt = 1.0f / 32.0f;
constexpr const char* kScreen = "AdNetworkScreen";
constexpr const char* kBanner = "AdNetworkBanner";

int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

// The game's assets with some files replaced: every other entry is a link to the real one.
fs::path AssetsWith(const TempFolder& folder, const std::map<std::string, std::string>& replaced) {
    const fs::path root = folder.Path() / "assets";
    auto mirror = [&](const fs::path& from, const fs::path& to, const std::string& prefix, auto& self) -> void {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = prefix + entry.path().filename().string();
            if (auto it = replaced.find(name); it != replaced.end()) {
                std::ofstream(to / entry.path().filename()) << it->second;
                continue;
            }
            bool inside = false;
            for (const auto& [path, text] : replaced) inside = inside || path.rfind(name + "/", 0) == 0;
            if (inside) {
                self(entry.path(), to / entry.path().filename(), name + "/", self);
            } else {
                fs::create_symlink(entry.path(), to / entry.path().filename());
            }
        }
    };
    mirror(GameAssets(), root, "", mirror);
    return root;
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// A run from the menu with presses at the given times, tracing what these checks read.
SwerveRun Scripted(const TempFolder& folder, const std::string& name, double seconds,
                   const std::vector<std::pair<double, std::string>>& presses) {
    Json events = Json::array();
    for (const auto& [time, widget] : presses) events.push_back({{"time", time}, {"press", widget}});
    const fs::path script = folder.Path() / (name + ".json");
    std::ofstream(script) << Json{{"events", events}}.dump();
    SwerveRun run;
    run.seed = 5;
    run.dt = kDt;
    run.frames = static_cast<std::uint64_t>(FramesOf(seconds));
    run.extraArgs = {"--size", "135x240"};
    run.traceAlone = {"Player", "Canvas/RestartDisplay", "Essentials/SaveManager", kScreen, kBanner};
    if (!presses.empty()) run.script = script.string();
    return run;
}

bool Present(const Json& frame, const char* path) { return !TracedObject(frame, path).is_null(); }

template <class Test>
int FirstFrame(const std::vector<Json>& trace, std::size_t from, Test test) {
    for (std::size_t i = from; i < trace.size(); ++i)
        if (test(trace[i])) return static_cast<int>(i);
    return -1;
}

bool RestartShown(const Json& f) {
    const Json display = TracedObject(f, "Canvas/RestartDisplay");
    return display.is_object() && display.value("active", false);
}
// -1 outside the stage.
int Health(const Json& f) {
    const Json health = TracedField(f, "Player", "Player", "health");
    return health.is_number() ? health.get<int>() : -1;
}
int ExtraLife(const Json& f) { return TracedField(f, "Essentials/SaveManager", "SaveManager", "State")["extraLife"].get<int>(); }

const std::vector<std::pair<double, std::string>> kPlay = {{0.25, "#Canvas/Game/Play"},
                                                           {0.5, "#Canvas/Warning/Box/PlayWithout"}};

// With no input the run ends by itself. The interstitial, loaded in the menu, is up from the frame of
// the restart display; one that has not loaded by then (a load that takes ten minutes) shows nothing,
// and the restart display comes all the same, 3 seconds after the fatal hit.
TEST(AdsEndToEnd, TheGameOverShowsTheInterstitialOnlyWhenItHasLoaded) {
    for (const bool slowLoad : {false, true}) {
        SCOPED_TRACE(slowLoad ? "not loaded yet" : "loaded");
        TempFolder folder;
        SwerveRun run = Scripted(folder, "idle", 40, kPlay);
        if (slowLoad) {
            Json config = ReadJson(GameAssets() / "config.json");
            config["adNetwork"]["loadDelayMs"] = 600000;
            run.assets = AssetsWith(folder, {{"config.json", config.dump()}});
        }
        RunResult result = RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        const auto& trace = result.trace;
        const int fatal = FirstFrame(trace, 0, [](const Json& f) { return f["scene"] == 1 && Health(f) <= 0; });
        ASSERT_GT(fatal, 0) << "the run did not end";
        const int restart = FirstFrame(trace, static_cast<std::size_t>(fatal), RestartShown);
        ASSERT_GT(restart, fatal);
        EXPECT_NEAR(restart - fatal, FramesOf(3), 1);
        const int ad = FirstFrame(trace, 0, [](const Json& f) { return Present(f, kScreen); });
        if (slowLoad) {
            EXPECT_EQ(ad, -1);
        } else {
            EXPECT_EQ(ad, restart);
            EXPECT_TRUE(Present(trace.back(), kScreen));  // until the player closes it
        }
    }
}

// Two runs in a row: the first interstitial is closed, which asks for the next one at once, and that
// one is up at the end of the second run. A press on the restart display under an advertisement does
// nothing: the replay only comes with the press after the close.
TEST(AdsEndToEnd, TwoRunsInARowEachShowAnInterstitialAndButtonsUnderItDoNothing) {
    TempFolder folder;
    RunResult first = RunSwerve(Scripted(folder, "first", 40, kPlay), folder);
    ASSERT_EQ(first.status, 0);
    const int restart = FirstFrame(first.trace, 0, RestartShown);
    ASSERT_GT(restart, 0);
    const double at = (restart + 1) * kDt;
    auto presses = kPlay;
    presses.push_back({at + 0.2, "#Canvas/RestartDisplay/Replay"});  // under the advertisement
    presses.push_back({at + 1.3, "#AdNetworkScreen/Screen/Close"});
    presses.push_back({at + 1.6, "#Canvas/RestartDisplay/Replay"});
    RunResult both = RunSwerve(Scripted(folder, "both", at + 40, presses), folder);
    ASSERT_EQ(both.status, 0);
    const auto& trace = both.trace;
    const int shown = FirstFrame(trace, 0, [](const Json& f) { return Present(f, kScreen); });
    ASSERT_GE(shown, 0);
    const int closed = FirstFrame(trace, static_cast<std::size_t>(shown), [](const Json& f) { return !Present(f, kScreen); });
    ASSERT_GT(closed, shown);
    EXPECT_NEAR(closed * kDt, at + 1.3, 0.1);
    const int again = FirstFrame(trace, static_cast<std::size_t>(closed), [](const Json& f) { return Health(f) == 3 && !RestartShown(f); });
    ASSERT_GT(again, closed) << "no second run";
    EXPECT_GE(again * kDt, at + 1.6 - kDt) << "the press under the advertisement replayed";
    const int secondRestart = FirstFrame(trace, static_cast<std::size_t>(again), RestartShown);
    ASSERT_GT(secondRestart, again) << "the second run did not end";
    EXPECT_TRUE(Present(trace[static_cast<std::size_t>(secondRestart)], kScreen));
    int requests = 0;
    for (const std::string& line : both.logLines)
        requests += line.find("AdNetwork: interstitial request (test) unit sample-interstitial") != std::string::npos;
    EXPECT_EQ(requests, 2);  // the start's, and the one asked for when the first closed
}

// Watched to the end, the video gives an extra life that is saved to the cloud, and the next run starts
// with four points and ends clearing it; closed early, it gives nothing.
TEST(AdsEndToEnd, AWatchedVideoGivesTheNextRunFourPointsAndAClosedOneNothing) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        TempFolder folder;
        std::vector<std::pair<double, std::string>> presses = {{0.5, "#Canvas/Game/SignIn"},
                                                               {1.0, "#GameServicesOverlay/Panel/SignIn"},
                                                               {2.0, "#Canvas/Game/Reward"}};
        if (!watched) presses.push_back({3.0, "#AdNetworkScreen/Screen/Close"});
        presses.push_back({8.0, "#Canvas/Game/Play"});
        RunResult result = RunSwerve(Scripted(folder, "reward", 50, presses), folder);
        ASSERT_EQ(result.status, 0);
        const auto& trace = result.trace;
        const int menuEnd = FirstFrame(trace, 0, [](const Json& f) { return f["scene"] == 1; });
        ASSERT_GT(menuEnd, 0) << "the stage never loaded";
        EXPECT_EQ(ExtraLife(trace[static_cast<std::size_t>(FramesOf(1.9))]), 0);
        EXPECT_EQ(ExtraLife(trace[static_cast<std::size_t>(menuEnd - 1)]), watched ? 1 : 0);
        // The character takes its health at its start, the frame after the load.
        EXPECT_EQ(Health(trace[static_cast<std::size_t>(menuEnd + 1)]), watched ? 4 : 3);
        int commits = 0;
        for (const std::string& line : result.logLines) commits += line.find("committed as version") != std::string::npos;
        const int restart = FirstFrame(trace, static_cast<std::size_t>(menuEnd), RestartShown);
        ASSERT_GT(restart, 0) << "the run did not end";
        EXPECT_EQ(ExtraLife(trace[static_cast<std::size_t>(restart)]), 0);
        // The reward's save, then the game over's.
        EXPECT_GE(commits, watched ? 2 : 1);
        EXPECT_EQ(result.LogContains("rewarded video request (test) unit sample-rewarded"), true);
    }
}

// The banner comes when its load completes and is gone 10 seconds after the manager's start (its
// first frame).
TEST(AdsEndToEnd, TheBannerIsGoneTenSecondsAfterTheStart) {
    TempFolder folder;
    RunResult result = RunSwerve(Scripted(folder, "banner", 12, {}), folder);
    ASSERT_EQ(result.status, 0);
    const auto& trace = result.trace;
    const int on = FirstFrame(trace, 0, [](const Json& f) { return Present(f, kBanner); });
    ASSERT_GE(on, 0);
    EXPECT_NEAR(on * kDt, 1.5, 2 * kDt);
    const int off = FirstFrame(trace, static_cast<std::size_t>(on), [](const Json& f) { return !Present(f, kBanner); });
    ASSERT_GT(off, on);
    EXPECT_NEAR(off * kDt, 10, 2 * kDt);
}

// A second menu, left before its banner's 10 seconds are up, takes its banner with it: back in the menu
// after a run, the new menu's manager shows a banner of its own, and Play 3 seconds later leaves the
// stage without one, for good.
TEST(AdsEndToEnd, ABannerGoesWithTheMenuThatIsLeftBeforeItsTenSeconds) {
    TempFolder folder;
    RunResult first = RunSwerve(Scripted(folder, "first", 40, kPlay), folder);
    ASSERT_EQ(first.status, 0);
    const int restart = FirstFrame(first.trace, 0, RestartShown);
    ASSERT_GT(restart, 0) << "the run did not end";
    const double at = (restart + 1) * kDt;
    auto presses = kPlay;
    presses.push_back({at + 1.3, "#AdNetworkScreen/Screen/Close"});
    presses.push_back({at + 1.6, "#Canvas/RestartDisplay/Menu"});
    RunResult probe = RunSwerve(Scripted(folder, "probe", at + 4, presses), folder);
    ASSERT_EQ(probe.status, 0) << ::testing::PrintToString(probe.stderrLines);
    const int menu = FirstFrame(probe.trace, static_cast<std::size_t>(restart), [](const Json& f) { return f["scene"] == 0; });
    ASSERT_GT(menu, restart) << "the restart display's menu button did not lead to the menu";
    const double again = menu * kDt + 3;
    presses.push_back({again, "#Canvas/Game/Play"});  // the warning comes only before the first run
    RunResult result = RunSwerve(Scripted(folder, "again", again + 15, presses), folder);
    ASSERT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
    const auto& trace = result.trace;
    const int banner = FirstFrame(trace, static_cast<std::size_t>(menu), [](const Json& f) { return Present(f, kBanner); });
    ASSERT_GT(banner, menu) << "the second menu showed no banner";
    const int stage = FirstFrame(trace, static_cast<std::size_t>(banner), [](const Json& f) { return f["scene"] == 1; });
    ASSERT_GT(stage, banner) << "Play did not lead to the stage";
    EXPECT_LT((stage - menu) * kDt, 10) << "the menu was not left within its banner's 10 seconds";
    for (std::size_t i = static_cast<std::size_t>(stage); i < trace.size(); ++i)
        ASSERT_FALSE(Present(trace[i], kBanner)) << "a banner in the stage at " << i * kDt << " s";
}

// A banner of one flat colour, or one that draws nothing, in the real banner's place.
std::string FlatBanner(const char* fill, double opacity) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="640" height="100"><rect width="640" height="100" fill=")") +
           fill + R"(" fill-opacity=")" + std::to_string(opacity) + R"("/></svg>)";
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // pixels, inclusive; empty when right < left
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

template <class Test>
Box BoxOf(const platform::PixelBuffer& picture, Test test) {
    Box box{picture.width, picture.height, -1, -1};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (test(picture.At(x, y))) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    return box;
}

// The interface's buttons are drawn in its blues; the world at the bottom of the screen is green.
bool ControlBlue(const std::uint8_t* p) { return p[2] > 170 && p[2] > p[1] + 40 && p[0] < 140; }

// At every window shape the banner stands at the bottom-left corner at the standard 320x50, scaled as the
// interface is (which fits 360x640 of them in the game's area), and the interface lays out above it: no
// button of the menu, nor the stage's Down button when Play is pressed before the banner's 10 seconds,
// lies under it. Seen through a banner that draws nothing, its place shows none of the buttons' blue.
TEST(AdsEndToEnd, TheBannerHasTheStandardSizeAtTheBottomLeftAndCoversNoButton) {
    TempFolder folder;
    const fs::path opaque = AssetsWith(folder, {{"sprites/ad_banner.svg", FlatBanner("#FF00FF", 1)}});
    TempFolder clearFolder;
    const fs::path clear = AssetsWith(clearFolder, {{"sprites/ad_banner.svg", FlatBanner("#FF00FF", 0)}});
    for (const auto& [width, height] : {std::pair{444, 960}, {540, 960}, {540, 1260}, {720, 960}, {1280, 720}}) {
        for (const bool stage : {false, true}) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            SCOPED_TRACE(size + (stage ? " stage" : " menu"));
            auto shot = [&](const fs::path& assets, const char* name) {
                SwerveRun run = Scripted(folder, name, 3, stage ? kPlay : std::vector<std::pair<double, std::string>>{});
                run.assets = assets;
                run.trace = false;
                run.extraArgs = {"--size", size};
                run.screenshots = {std::string(name) + ".png"};
                RunResult result = RunSwerve(run, folder);
                EXPECT_EQ(result.status, 0) << ::testing::PrintToString(result.stderrLines);
                return ReadPicture(result.File(std::string(name) + ".png"));
            };
            const platform::PixelBuffer banner = shot(opaque, "opaque");
            const Box box = BoxOf(banner, [](const std::uint8_t* p) { return p[0] > 240 && p[1] < 16 && p[2] > 240; });
            ASSERT_GE(box.right, box.left) << "no banner";
            // The game's area is the window, or a 3:4 part of it in a wider one.
            const double area = std::min<double>(width, 0.75 * height), scale = std::min(area / 360, height / 640.0);
            // The picture's edges may be drawn a pixel or two soft.
            EXPECT_LE(box.left, 1);
            EXPECT_GE(box.bottom, height - 3);
            EXPECT_NEAR(box.Width(), 320 * scale, 2);
            EXPECT_NEAR(box.Height(), 50 * scale, 2);

            const platform::PixelBuffer under = shot(clear, "clear");
            int blue = 0;
            for (int y = box.top; y <= box.bottom; ++y)
                for (int x = box.left; x <= box.right; ++x) blue += ControlBlue(under.At(x, y));
            EXPECT_LT(blue, box.Width() * box.Height() / 200) << "buttons under the banner";
            const Box buttons = BoxOf(under, [&](const std::uint8_t* p) {
                const auto x = static_cast<int>((p - under.rgba.data()) / 4 % under.width);
                return x <= box.right && ControlBlue(p);
            });
            EXPECT_LT(buttons.bottom, box.top) << "a button above the banner's columns reaches into its rows";
        }
    }
}

// In test mode the application is never passed and every request names the test device; in production
// the application is passed and no request names one.
TEST(AdsEndToEnd, EachModeShowsInTheLog) {
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production ? "production" : "test");
        TempFolder folder;
        SwerveRun run = Scripted(folder, "mode", 1, {});
        if (production) {
            Json menu = ReadJson(GameAssets() / "scenes" / "menu.json");
            for (Json& object : menu["objects"])
                if (object.value("name", "") == "AdMobManager" || object.value("name", "") == "GoogleMobileAdsDemoScript")
                    object["components"][0]["publishingApp"] = true;
            run.assets = AssetsWith(folder, {{"scenes/menu.json", menu.dump()}});
        }
        RunResult result = RunSwerve(run, folder);
        ASSERT_EQ(result.status, 0);
        const Json ads = ReadJson(GameAssets() / "config.json")["ads"];
        const std::string device = ads["testDevice"].get<std::string>();
        int requests = 0, withDevice = 0, initialised = 0;
        for (const std::string& line : result.logLines) {
            if (line.find("AdNetwork: initialise") != std::string::npos) {
                ++initialised;
                EXPECT_NE(line.find(ads["applicationId"].get<std::string>()), std::string::npos) << line;
            }
            if (line.find(" request ") == std::string::npos || line.find("AdNetwork:") == std::string::npos) continue;
            ++requests;
            withDevice += line.find("test device " + device) != std::string::npos;
        }
        EXPECT_EQ(requests, 5);  // the manager's three, the smaller component's two
        EXPECT_EQ(withDevice, production ? 0 : 5);
        EXPECT_EQ(initialised, production ? 2 : 0);
        EXPECT_EQ(result.LogContains(device), !production);
    }
}

}  // namespace
}  // namespace ads_e2e_test
}  // namespace e2e
