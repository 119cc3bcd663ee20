// What the real binary tells a player whose machine lacks something: no display to open a window on,
// no sound device. Each case is one run with its environment changed and the terminal's lines checked.
#include "support/file_bytes.hpp"
#include "swerve_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace e2e {
namespace player_messages_test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& line, const std::string& fragment) { return line.find(fragment) != std::string::npos; }

struct MessageCase {
    const char* name;
    std::vector<std::string> environment;  // "NAME=value" or a bare "NAME" to remove it
    int status;
    std::vector<std::string> terminalLine;  // fragments of the one line on stderr about it
    const char* lineStart;                  // how that line starts
    const char* inLog;                      // a fragment the log file holds besides
};

// An ALSA configuration whose default device is a card that does not exist: the sound library fails to
// open any output, whatever sound hardware the machine has.
constexpr const char* kNoSoundCard = "pcm.!default { type hw card 31 }\nctl.!default { type hw card 31 }\n";

class PlayerMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PlayerMessages, OneLineSaysWhatIsMissingAndTheRunEndsAsItShould) {
    const MessageCase& c = GetParam();
    TempFolder folder;
    std::ofstream(folder.Path() / "asound.conf") << kNoSoundCard;
    SwerveRun run;
    run.headless = false;
    run.trace = false;
    run.frames = 3;
    run.extraArgs = {"--size", "90x160"};
    for (std::string variable : c.environment) {
        if (const auto at = variable.find("RUN/"); at != std::string::npos)
            variable.replace(at, 4, (folder.Path() / "").string());
        run.environment.push_back(variable);
    }
    RunResult result = RunSwerve(run, folder);

    EXPECT_EQ(result.status, c.status);
    const auto& err = result.stderrLines;
    const auto about = std::count_if(err.begin(), err.end(), [&](const std::string& l) { return l.rfind(c.lineStart, 0) == 0; });
    EXPECT_EQ(about, 1) << ::testing::PrintToString(err);
    for (const std::string& line : err) {
        if (line.rfind(c.lineStart, 0) != 0) continue;
        for (const std::string& fragment : c.terminalLine) EXPECT_TRUE(Has(line, fragment)) << line;
    }
    // Nothing the libraries say while they look for what is not there reaches the terminal.
    for (const char* noise : {"ALSA lib", "AL lib", "XDG_RUNTIME_DIR"})
        EXPECT_FALSE(std::any_of(err.begin(), err.end(), [&](const std::string& l) { return Has(l, noise); }))
            << noise << " in " << ::testing::PrintToString(err);
    if (c.status != 0) {
        EXPECT_EQ(err.size(), 1u) << "a run that cannot start says one line: " << ::testing::PrintToString(err);
    }
    // The log file keeps the line, and what the libraries said is kept there, out of the way.
    const std::string log = testsupport::FileBytes(result.File("log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    EXPECT_TRUE(Has(log, c.lineStart + c.terminalLine.front())) << log;
    EXPECT_TRUE(Has(log, c.inLog)) << log;
}

const MessageCase kCases[] = {
    {"NoDisplayAtAll", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 1,
     {"no display", "DISPLAY and WAYLAND_DISPLAY are unset", "--headless"}, "error: ", "--headless\n"},
    {"X11AskedForWithoutADisplay", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"}, 1,
     {"cannot open a window on the display", "x11 not available", "--headless"}, "error: ", "--headless\n"},
    // A window the user asked to have offscreen, with no sound output to be had: the game plays.
    {"NoSoundDevice",
     {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=alsa", "ALSOFT_LOGLEVEL", "ALSA_CONFIG_PATH=RUN/asound.conf"}, 0,
     {"no sound output opens", "the game plays silently"}, "Audio: ", "detail: Audio: AL lib: "},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlayerMessages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace player_messages_test
}  // namespace e2e
