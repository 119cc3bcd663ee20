// The stage sent to the background and back through the real binary, read back from its trace: the
// world stands still from the moment it leaves until the player presses Resume, and then goes on as
// if nothing had happened.
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace pause_run_test {
namespace {

using Json = nlohmann::json;

// A power of two: frame times add up without rounding, so seconds fall on whole frames.
constexpr float kDt = 1.0f / 32.0f;

int FramesOf(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

SwerveRun StageRun(int frames) {
    SwerveRun run;
    run.scene = 1;
    run.seed = 9;
    run.dt = kDt;
    run.frames = frames;
    run.extraArgs = {"--size", "135x240"};  // a small picture keeps the runs quick
    return run;
}

// The pause menu and its panel are the only things that may differ while the game is paused, and the
// panel keeps the trace of having been shown (its entrance played to its end) after it is closed again.
bool PartOfThePause(const Json& object) {
    const std::string path = object.value("path", "");
    return path == "PauseMenu" || path.rfind("Canvas/PausePanel", 0) == 0;
}

// A frame's objects without the frame number and without the pause menu and its panel.
Json WithoutPause(const Json& frame) {
    Json out = frame;
    out.erase("frame");
    Json kept = Json::array();
    for (const Json& o : frame["objects"])
        if (!PartOfThePause(o)) kept.push_back(o);
    out["objects"] = kept;
    return out;
}

// WithoutPause(a) == WithoutPause(b), read in place: the checks compare about a thousand frames, and
// copying each of them would cost more than the runs.
bool SameWithoutPause(const Json& a, const Json& b) {
    const auto otherKeys = [](const Json& frame) { return frame.size() - frame.count("frame") - frame.count("objects"); };
    if (otherKeys(a) != otherKeys(b) || a.contains("objects") != b.contains("objects")) return false;
    for (const auto& [key, value] : a.items())
        if (key != "frame" && key != "objects" && (!b.contains(key) || b[key] != value)) return false;
    if (!a.contains("objects")) return true;
    const Json& left = a["objects"];
    const Json& right = b["objects"];
    auto l = left.begin(), r = right.begin();
    while (true) {
        while (l != left.end() && PartOfThePause(*l)) ++l;
        while (r != right.end() && PartOfThePause(*r)) ++r;
        if (l == left.end() || r == right.end()) return l == left.end() && r == right.end();
        if (*l != *r) return false;
        ++l, ++r;
    }
}

// On a failure, both frames as WithoutPause leaves them.
std::string BothWithoutPause(const Json& a, const Json& b) {
    // Appended in turn: g++ 12 at -O2 warns falsely (-Warray-bounds) on a literal plus a temporary string.
    std::string both = "\n";
    both += WithoutPause(a).dump();
    both += "\n";
    both += WithoutPause(b).dump();
    return both;
}

Json Object(const Json& frame, const std::string& path) {
    for (const Json& o : frame["objects"])
        if (o.value("path", "") == path) return o;
    return nullptr;
}

TEST(PauseRun, BackgroundForegroundAndResumeShiftTheRunByTheTimeAway) {
    const int away = FramesOf(10), back = FramesOf(20), resume = FramesOf(21);
    const int shift = resume - away;  // 11 s of frames
    const int after = FramesOf(2);

    TempFolder pausedFolder;
    const std::string script = (pausedFolder.Path() / "pause.json").string();
    std::ofstream(script) << R"({"events": [
        {"time": 10, "app": "background"},
        {"time": 20, "app": "foreground"},
        {"time": 21, "press": "#Canvas/PausePanel/Resume"}]})";
    SwerveRun pausedRun = StageRun(resume + after);
    pausedRun.script = script;
    pausedRun.screenshotsAt = {{static_cast<std::uint64_t>(FramesOf(20.5)), "paused.png"}};
    // The two runs are apart: they go side by side.
    TempFolder plainFolder;
    auto plainRun = std::async(std::launch::async, [&] { return RunSwerve(StageRun(away + after), plainFolder); });
    const RunResult paused = RunSwerve(pausedRun, pausedFolder);
    const RunResult plain = plainRun.get();

    ASSERT_EQ(paused.status, 0) << paused.stderrLines.size();
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(paused.trace.size(), static_cast<std::size_t>(resume + after));
    ASSERT_EQ(plain.trace.size(), static_cast<std::size_t>(away + after));

    // Up to the frame that learnt of the background, the two runs are one (trace index = frame - 1).
    for (int i = 0; i < away; ++i)
        ASSERT_TRUE(SameWithoutPause(paused.trace[i], plain.trace[i]))
            << "frame " << i + 1 << BothWithoutPause(paused.trace[i], plain.trace[i]);
    ASSERT_GT(Object(plain.trace[away - 1], "Player")["components"]["Player"].value("isDone", false), false)
        << "the run is under way when the application leaves";

    // From then until Resume no frame moves the world's clock, in the background or behind the panel.
    const double stoodAt = paused.trace[away - 1]["time"].get<double>();
    const std::string stood = WithoutPause(paused.trace[away - 1]).dump();
    for (int i = away; i < resume; ++i) {
        ASSERT_EQ(paused.trace[i]["time"].get<double>(), stoodAt) << "frame " << i + 1;
        ASSERT_EQ(WithoutPause(paused.trace[i]).dump(), stood) << "frame " << i + 1 << " changed the world";
    }

    // Between the return and the press the panel shows its title and its button.
    for (int i = back; i < resume; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_TRUE(Object(paused.trace[i], "Canvas/PausePanel").value("active", false));
        EXPECT_EQ(Object(paused.trace[i], "Canvas/PausePanel/Title")["components"]["Text"]["text"], "Paused");
        EXPECT_EQ(Object(paused.trace[i], "Canvas/PausePanel/Resume/Label")["components"]["Text"]["text"], "Resume");
    }

    // After the press, frame for frame the run without the events, 11 s of frames later: the score,
    // the clock, the obstacles and everything else.
    for (int n = away + 1; n <= away + after; ++n) {
        const Json& p = paused.trace[n + shift - 1];
        const Json& q = plain.trace[n - 1];
        ASSERT_TRUE(SameWithoutPause(p, q))
            << "plain frame " << n << ", paused frame " << n + shift << BothWithoutPause(p, q);
    }
    EXPECT_FALSE(Object(paused.trace.back(), "Canvas/PausePanel").value("active", true));

    EXPECT_EQ(PngSize(paused.File("paused.png")), std::make_pair(135, 240));
}

// The frame comparison above says what WithoutPause's copies say, on frames that differ in each part.
TEST(PauseRun, FramesCompareAsTheirCopiesWithoutThePauseDo) {
    const Json base = Json::parse(R"({"frame": 3, "time": 0.5, "scene": 1, "objects": [
        {"path": "Player", "active": true}, {"path": "PauseMenu", "active": false},
        {"path": "Canvas/PausePanel/Title", "active": false}, {"path": "Spike", "active": true}]})");
    const auto changed = [&](const std::function<void(Json&)>& change) {
        Json frame = base;
        change(frame);
        return frame;
    };
    const std::vector<std::pair<const char*, Json>> others = {
        {"the frame number", changed([](Json& f) { f["frame"] = 9; })},
        {"the pause menu", changed([](Json& f) { f["objects"][1]["active"] = true; })},
        {"the panel gone", changed([](Json& f) { f["objects"].erase(2); })},
        {"the time", changed([](Json& f) { f["time"] = 0.75; })},
        {"a key more", changed([](Json& f) { f["extra"] = 1; })},
        {"the scene gone", changed([](Json& f) { f.erase("scene"); })},
        {"an object's field", changed([](Json& f) { f["objects"][3]["active"] = false; })},
        {"an object more", changed([](Json& f) { f["objects"].push_back({{"path", "Storm"}}); })},
        {"an object gone", changed([](Json& f) { f["objects"].erase(0); })},
        {"two objects swapped", changed([](Json& f) { std::swap(f["objects"][0], f["objects"][3]); })},
        {"no objects", changed([](Json& f) { f["objects"] = Json::array(); })}};
    for (const auto& [what, other] : others) {
        SCOPED_TRACE(what);
        const bool same = WithoutPause(base) == WithoutPause(other);
        EXPECT_EQ(SameWithoutPause(base, other), same);
        EXPECT_EQ(SameWithoutPause(other, base), same);
    }
    EXPECT_TRUE(SameWithoutPause(base, others[0].second)) << "the cases hold frames that compare the same";
    EXPECT_FALSE(SameWithoutPause(base, others[3].second)) << "and frames that do not";
}

// A window goes through being shown, hidden and shown again while it opens; none of that is the
// application leaving, so the stage runs rather than waiting behind its pause panel.
TEST(PauseRun, AWindowThatOpensIsNotInTheBackground) {
    TempFolder folder;
    const RunResult run = RunWithArgs({"--data-dir", (folder.Path() / "data").string(), "--scene", "1", "--frames", "30",
                                       "--dt", "0.03125", "--renderer", "software", "--size", "135x240", "--trace",
                                       (folder.Path() / "trace.jsonl").string()},
                                      folder);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.trace.size(), 30u);
    EXPECT_DOUBLE_EQ(run.trace.back()["time"].get<double>(), 30 * 0.03125);
    EXPECT_FALSE(Object(run.trace.back(), "Canvas/PausePanel").value("active", true));
}

}  // namespace
}  // namespace pause_run_test
}  // namespace e2e
