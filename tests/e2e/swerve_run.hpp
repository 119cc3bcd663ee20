#pragma once

#include "support/temp_folder.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// The fixture assets folders of these tests (tests/e2e/fixtures/<name>).
std::filesystem::path Fixture(const std::string& name);
// The game's own assets folder.
std::filesystem::path GameAssets();

// One run of the real binary, headless, in a fresh temporary folder that holds its data folder, log,
// trace and screenshots. Everything a test leaves unset has a fixed default, so runs are repeatable.
struct SwerveRun {
    std::filesystem::path assets = GameAssets();
    std::uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::optional<std::uint64_t> frames = 10;  // none: until the window closes
    std::optional<int> scene;
    std::string lang = "en-US";
    std::string script;                      // a script file, or empty
    std::vector<std::string> screenshots;    // file names inside the run folder, saved after the last frame
    std::vector<std::pair<std::uint64_t, std::string>> screenshotsAt;  // (frame, file name)
    bool trace = true;
    std::vector<std::string> traceOnly;      // object paths the checks read, with what lies below them
    std::vector<std::string> traceAlone;     // object paths the checks read, without; both empty: every object
    bool softwareRenderer = true;            // pixel-exact pictures
    bool headless = true;                    // false: a window, on whatever display the environment offers
    std::vector<std::string> extraArgs;
    std::optional<std::filesystem::path> dataDir;  // none: data/ inside the run folder
    std::vector<std::string> environment;    // "NAME=value" set, or "NAME" removed, in the test's own environment
    std::filesystem::path program;           // empty: the game; else another program of the build that is the game
    // Run as the user "nobody" when the test runs as root, who reads and writes every file whatever its
    // mode; the run folder is opened to that user. Without root, the run is unprivileged anyway.
    bool unprivileged = false;
};

struct RunResult {
    int status = -1;                       // exit status; -1 when it did not exit normally
    std::vector<std::string> stderrLines;
    std::vector<std::string> logLines;     // the --log file
    std::vector<nlohmann::json> trace;     // one object per frame
    std::filesystem::path folder;          // the run folder: data/, log.txt, trace.jsonl, screenshots
    std::filesystem::path dataDir;

    std::filesystem::path File(const std::string& name) const { return folder / name; }
    bool LogContains(const std::string& fragment) const;
};

using testsupport::TempFolder;

// Runs the binary with the run's settings in `folder`, which the caller keeps alive as long as it reads files.
RunResult RunSwerve(const SwerveRun& run, const TempFolder& folder);
// The run, made once for every test process that asks for the same settings with the same binary and
// assets: kept in the build folder under a key of all three, and read back from there. For runs that
// several tests read (each test runs in a process of its own); the result's folder must not be changed.
RunResult SharedRun(const SwerveRun& run);
// Runs the binary with exactly these arguments (nothing added), stdout and stderr captured. With
// `maxFileBytes` no file the run writes may grow beyond that size: a write past it fails as on a full
// disk (EFBIG, the signal ignored), without a file system of that size.
RunResult RunWithArgs(const std::vector<std::string>& args, const TempFolder& folder,
                      std::optional<std::uint64_t> maxFileBytes = std::nullopt);
// Runs another program of the build (the record tool) with these arguments, stdout and stderr captured
// in `folder`.
RunResult RunTool(const std::filesystem::path& program, const std::vector<std::string>& args, const TempFolder& folder);
// Starts the run and returns at once; WaitForSwerve collects it.
pid_t StartSwerve(const SwerveRun& run, const TempFolder& folder);
RunResult WaitForSwerve(pid_t pid, const SwerveRun& run, const TempFolder& folder);
// Starts the run, waits until its trace holds `frames` lines, then closes it as a window close does
// (SIGTERM, which SDL turns into its quit event). Gives up, killing it, after 20 seconds.
RunResult RunUntilClosed(const SwerveRun& run, const TempFolder& folder, std::size_t frames);

// The traced object's entry in one frame, or nullptr when the frame has none.
const nlohmann::json* FindTraced(const nlohmann::json& frame, const std::string& path);
// A copy of the traced object's entry in one frame, null when the frame has none: reading a missing key
// of a copy fails the expectation instead of stopping the test program.
nlohmann::json TracedObject(const nlohmann::json& frame, const std::string& path);
// Whether the traced object is active in the frame; false when the frame has none.
bool TracedActive(const nlohmann::json& frame, const std::string& path);
// One field of one component of a traced object, null when any of them is missing.
nlohmann::json TracedField(const nlohmann::json& frame, const std::string& path, const std::string& component,
                           const std::string& field);

// Width and height of a PNG file, read from its header; nullopt when it is not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

}  // namespace e2e
