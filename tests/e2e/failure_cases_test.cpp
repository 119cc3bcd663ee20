// What the real binary does when a file it reads is damaged, a script cannot be played or an output
// file cannot be written: each case writes a small assets folder of its own, runs the game headless
// and checks the exit status, the one error line and what is left on disk.
#include "swerve_run.hpp"
#include "support/file_bytes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace e2e {
namespace failure_cases_test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const char* const kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect width="100" height="100" fill="#f0c020"/>
</svg>
)";

// A camera and one picture: a scene that loads and draws.
const char* const kPictureScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Mover", "components": [{"type": "SpriteRenderer", "sprite": "sprites/square.svg"},
                                   {"type": "Rigidbody2D", "gravityScale": 0, "velocity": [3, 0]}]}]})";

// The scene with one more object, `object` (JSON text), after the camera.
std::string SceneWith(const std::string& object) {
    return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  )" + object + "]}";
}

// A label in `font`, on a canvas.
std::string LabelScene(const std::string& font) {
    return SceneWith(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [{"type": "RectTransform"},
                                     {"type": "Text", "text": "Swerve", "font": ")" + font + R"("}]}]})");
}

std::string SpawnerScene(const std::string& fields) {
    return SceneWith(R"({"name": "Spawner", "components": [{"type": "Spawner", "obstacleTemplate": [])" +
                     (fields.empty() ? "" : ", " + fields) + "}]}");
}

// "RUN/" in an argument or a file's content stands for the run folder.
std::string InRun(std::string text, const fs::path& run) {
    for (auto at = text.find("RUN/"); at != std::string::npos; at = text.find("RUN/", at))
        text.replace(at, 4, (run / "").string());
    return text;
}

struct FailureCase {
    std::string name;
    // Files of the assets folder over the base one (config, picture, scene); names starting with
    // "RUN/" go to the run folder instead.
    std::map<std::string, std::string> files = {};
    // Links in the run folder to make first: name -> target.
    std::map<std::string, std::string> links = {};
    std::vector<std::string> args = {};  // after the fixed ones: headless, assets, data folder, seed, dt, frames
    std::uint64_t frames = 5;
    std::optional<std::uint64_t> maxFileBytes = std::nullopt;
    int status = 1;
    // A stable part of the last error line on stderr, and how many error lines there are in all
    // (warnings aside: on a full disk the game services say that they work on a copy in memory).
    std::string message = {};
    std::size_t errorLines = 1;
    // What must hold of the run folder afterwards.
    std::function<void(const fs::path& run)> leftBehind = {};
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// No frame ran: a load error stops the game before its first frame.
void NoFrame(const fs::path& run) {
    EXPECT_TRUE(fs::exists(run / "trace.jsonl"));
    EXPECT_TRUE(ReadLines(run / "trace.jsonl").empty());
}

class FailureCases : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureCases, EndWithTheStatusAndMessageAndLeaveNothingHalfWritten) {
    const FailureCase& c = GetParam();
    TempFolder folder;
    const fs::path run = folder.Path();
    const fs::path assets = run / "assets";
    std::map<std::string, std::string> files = {{"config.json", R"({"scenes": ["scenes/case.json"]})"},
                                                {"sprites/square.svg", kSquare},
                                                {"scenes/case.json", kPictureScene}};
    for (const auto& [name, text] : c.files) files[name] = text;
    for (const auto& [name, text] : files) {
        const fs::path file = name.starts_with("RUN/") ? run / name.substr(4) : assets / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    for (const auto& [name, target] : c.links) fs::create_symlink(target, run / name);
    std::vector<std::string> args = {"--headless", "--renderer", "software", "--assets", assets.string(),
                                     "--data-dir", (run / "data").string(), "--seed", "7", "--dt", "0.02",
                                     "--frames", std::to_string(c.frames), "--lang", "en-US"};
    for (const std::string& a : c.args) args.push_back(InRun(a, run));

    RunResult result = RunWithArgs(args, folder, c.maxFileBytes);

    EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(result.stderrLines);
    std::vector<std::string> errors;
    for (const std::string& line : result.stderrLines)
        if (line.starts_with("error: ")) errors.push_back(line);
    ASSERT_EQ(errors.size(), c.errorLines) << ::testing::PrintToString(result.stderrLines);
    if (!c.message.empty()) {
        EXPECT_NE(errors.back().find(InRun(c.message, run)), std::string::npos) << errors.back();
    }
    if (c.leftBehind) c.leftBehind(run);
}

const std::string kBadSprite = "expected a PNG picture or a well-formed SVG picture with a width and height or a viewBox";
const std::string kSvgHeader = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
// A file that starts like a TrueType font, which the rasteriser cannot open.
const std::string kBrokenFont = std::string("\0\1\0\0", 4) + "not really a font";

INSTANTIATE_TEST_SUITE_P(
    Runner, FailureCases,
    ::testing::Values(
        // Fonts: a missing one stops the load; one the rasteriser cannot read falls back to the default
        // font with one error line, and the game still ends cleanly (that path once closed the default
        // font twice at exit).
        FailureCase{.name = "MissingFont",
                    .files = {{"scenes/case.json", LabelScene("fonts/missing.ttf")}},
                    .args = {"--trace", "RUN/trace.jsonl"},
                    .message = "scenes/case.json: /objects/1/children/0/components/1/font: cannot open the font "
                               "RUN/assets/fonts/missing.ttf",
                    .leftBehind = NoFrame},
        FailureCase{.name = "NotAFont",
                    .files = {{"scenes/case.json", LabelScene("fonts/page.ttf")}, {"fonts/page.ttf", "<html></html>"}},
                    .message = "/font: expected a TrueType or OpenType font in RUN/assets/fonts/page.ttf"},
        FailureCase{.name = "UnreadableFontFallsBack",
                    .files = {{"scenes/case.json", LabelScene("fonts/broken.ttf")}, {"fonts/broken.ttf", kBrokenFont}},
                    .args = {"--log", "RUN/log.txt"},
                    .status = 0,
                    .message = "fonts/broken.ttf: cannot open",
                    .leftBehind =
                        [](const fs::path& run) {
                            EXPECT_NE(testsupport::FileBytes(run / "log.txt").find("fonts/broken.ttf: cannot open"), std::string::npos);
                        }},

        // Nesting deep enough to overflow any recursive walk is refused before it is parsed.
        FailureCase{.name = "DeepScene",
                    .files = {{"scenes/case.json", std::string(100000, '[') + std::string(100000, ']')}},
                    .args = {"--trace", "RUN/trace.jsonl"},
                    .message = "scenes/case.json: /: expected JSON nested at most 128 lists or objects deep",
                    .leftBehind = NoFrame},
        FailureCase{.name = "DeepFieldValue",
                    .files = {{"scenes/case.json",
                               SceneWith(R"({"name": "Deep", "components": [{"type": "Camera", "orthographicSize": )" +
                                         std::string(100000, '[') + std::string(100000, ']') + "}]}")}},
                    .message = "scenes/case.json: /: expected JSON nested at most 128"},

        // Output files that cannot be written: a device that is always full (through a link with the
        // name the flag wants), or a run whose files may not grow past a size, as on a full disk.
        FailureCase{.name = "TraceOnAFullDevice",
                    .args = {"--trace", "/dev/full"},
                    .message = "--trace /dev/full: cannot write this file: No space left on device"},
        FailureCase{.name = "LogOnAFullDevice",
                    .files = {{"scenes/case.json", LabelScene("fonts/broken.ttf")}, {"fonts/broken.ttf", kBrokenFont}},
                    .args = {"--log", "/dev/full"},
                    .message = "--log /dev/full: cannot write this file: No space left on device",
                    .errorLines = 2},
        FailureCase{.name = "ScreenshotOnAFullDevice",
                    .links = {{"full.png", "/dev/full"}},
                    .args = {"--screenshot", "RUN/full.png"},
                    .message = "--screenshot RUN/full.png: cannot write this file: No space left on device",
                    .leftBehind =
                        [](const fs::path& run) {
                            // The link stays as it was, and what it points to is never removed.
                            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(run / "full.png")));
                            EXPECT_TRUE(fs::is_character_file("/dev/full"));
                        }},
        FailureCase{.name = "TraceOnAFullDisk",
                    .args = {"--trace", "RUN/trace.jsonl"},
                    .frames = 400,
                    .maxFileBytes = 16384,
                    .message = "--trace RUN/trace.jsonl: cannot write this file: File too large",
                    .leftBehind =
                        [](const fs::path& run) {
                            // Cut back to whole frames: every line parses and the last one ends.
                            const std::string bytes = testsupport::FileBytes(run / "trace.jsonl");
                            ASSERT_FALSE(bytes.empty());
                            EXPECT_EQ(bytes.back(), '\n');
                            const auto lines = ReadLines(run / "trace.jsonl");
                            EXPECT_LT(lines.size(), 400u);
                            for (std::size_t i = 0; i < lines.size(); ++i)
                                EXPECT_EQ(Json::parse(lines[i])["frame"], i + 1) << lines[i];
                        }},
        FailureCase{.name = "ScreenshotOnAFullDisk",
                    .args = {"--screenshot", "RUN/shot.png"},
                    .maxFileBytes = 1024,
                    .message = "--screenshot RUN/shot.png: cannot write this file: File too large",
                    .leftBehind = [](const fs::path& run) { EXPECT_FALSE(fs::exists(run / "shot.png")); }},

        // Scripts: what can be checked when the script is read is checked then; a press finds out that
        // its widget is missing when it is due, and the game stops there.
        FailureCase{.name = "ScriptPressesNothing",
                    .files = {{"RUN/script.json", R"({"events": [{"frame": 1, "key": "press", "name": "Space"},
                                                                 {"frame": 3, "press": "#Canvas/Nowhere"},
                                                                 {"frame": 4, "touch": "down", "x": 1, "y": 1}]})"}},
                    .args = {"--script", "RUN/script.json", "--trace", "RUN/trace.jsonl"},
                    .message = "RUN/script.json: /events/1 (at frame 3): cannot press \"#Canvas/Nowhere\": no shown "
                               "object has that path",
                    .leftBehind = [](const fs::path& run) { EXPECT_EQ(ReadLines(run / "trace.jsonl").size(), 2u); }},
        FailureCase{.name = "ScriptNamesNoKey",
                    .files = {{"RUN/script.json", R"({"events": [{"time": 0.04, "key": "press", "name": "Escape"},
                                                                 {"time": 0.5, "key": "down", "name": "Escap"}]})"}},
                    .args = {"--script", "RUN/script.json", "--trace", "RUN/trace.jsonl"},
                    .message = "RUN/script.json: /events/1/name: expected the name of a key",
                    .leftBehind = NoFrame},

        // Pictures: a valid first tag does not make a picture.
        FailureCase{.name = "SvgWithGarbageBody",
                    .files = {{"sprites/square.svg", kSvgHeader + std::string("\x01\x7f\xfe<</\x13>>\xc3", 11)}},
                    .message = "/objects/1/components/0/sprite: sprites/square.svg: " + kBadSprite},
        FailureCase{.name = "SvgCutAfterItsHeader",
                    .files = {{"sprites/square.svg", kSvgHeader}},
                    .message = "sprites/square.svg: " + kBadSprite},
        FailureCase{.name = "SvgWidthNaN",
                    .files = {{"sprites/square.svg", R"(<svg width="NaN" height="100"><rect width="9" height="9"/></svg>)"}},
                    .message = "sprites/square.svg: " + kBadSprite},
        FailureCase{.name = "SvgHeightHuge",
                    .files = {{"sprites/square.svg", R"(<svg width="100" height="1e38"><rect width="9" height="9"/></svg>)"}},
                    .message = "sprites/square.svg: " + kBadSprite},

        // The spawner's interval values, checked where they are set and where they are left out; an
        // interval that starts below its floor is allowed.
        FailureCase{.name = "SpawnIntervalZero",
                    .files = {{"scenes/case.json",
                               SpawnerScene(R"("startTimeBtwSpawns": 0, "timeDecrease": 0.1, "minTime": 1)")}},
                    .message = "/objects/1/components/0/startTimeBtwSpawns: expected a finite number > 0, got 0"},
        FailureCase{.name = "SpawnFloorNegative",
                    .files = {{"scenes/case.json",
                               SpawnerScene(R"("startTimeBtwSpawns": 2, "timeDecrease": 0.1, "minTime": -1)")}},
                    .message = "/objects/1/components/0/minTime: expected a finite number > 0, got -1"},
        FailureCase{.name = "SpawnDecreaseNegative",
                    .files = {{"scenes/case.json",
                               SpawnerScene(R"("startTimeBtwSpawns": 2, "timeDecrease": -0.5, "minTime": 1)")}},
                    .message = "/timeDecrease: expected a finite number >= 0, got -0.5"},
        FailureCase{.name = "SpawnIntervalBeyondAFloat",
                    .files = {{"scenes/case.json",
                               SpawnerScene(R"("startTimeBtwSpawns": 1e39, "timeDecrease": 0.1, "minTime": 1)")}},
                    .message = "/startTimeBtwSpawns: expected a finite number > 0, got 1e+39"},
        FailureCase{.name = "SpawnFloorLeftOut",
                    .files = {{"scenes/case.json", SpawnerScene(R"("startTimeBtwSpawns": 2, "timeDecrease": 0.1)")}},
                    .message = "/objects/1/components/0: expected \"minTime\": a finite number > 0; left out, it would be 0"},
        FailureCase{.name = "SpawnIntervalBelowItsFloor",
                    .files = {{"scenes/case.json",
                               SpawnerScene(R"("startTimeBtwSpawns": 0.5, "timeDecrease": 0, "minTime": 1)")}},
                    .args = {"--trace", "RUN/trace.jsonl"},
                    .status = 0,
                    .errorLines = 0,
                    .leftBehind = [](const fs::path& run) { EXPECT_EQ(ReadLines(run / "trace.jsonl").size(), 5u); }},
        FailureCase{.name = "ObstacleSpeedBeyondAFloat",
                    .files = {{"scenes/case.json",
                               SceneWith(R"({"name": "Rock", "components": [{"type": "Obstacle", "speed": -1e300}]})")}},
                    .message = "/objects/1/components/0/speed: expected a finite number, got -1e+300"},

        // Files that a field refers to: the message names the field and the file.
        FailureCase{.name = "GarbageLanguageFile",
                    .files = {{"scenes/case.json",
                               SceneWith(R"({"name": "GameManager", "components": [{"type": "GameManager", )"
                                         R"("ptbr": "lang/ptbr.json", "enUS": "lang/enUS.json"}]})")},
                              {"lang/ptbr.json", "\x89PNG garbage"},
                              {"lang/enUS.json", "{\"Play\": \"Play\""}},
                    .message = "scenes/case.json: /objects/1/components/0/enUS: lang/enUS.json: expected valid JSON"},
        FailureCase{.name = "MissingSound",
                    .files = {{"scenes/case.json",
                               SceneWith(R"({"name": "Audio", "components": [{"type": "AudioManager", )"
                                         R"("sounds": [{"name": "Hit", "clip": "sounds/hit.ogg"}]}]})")}},
                    .message = "scenes/case.json: /objects/1/components/0/sounds/0/clip: cannot open the sound "
                               "RUN/assets/sounds/hit.ogg"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace failure_cases_test
}  // namespace e2e
