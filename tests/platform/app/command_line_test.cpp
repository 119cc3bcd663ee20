/*
 * Turns lists of arguments into a CommandLine and checks its outcome (Run, Help or Refused), the
 * options it filled in and the message that goes with a refusal. Accepted lines are checked option
 * by option, refused ones come from a table pairing the arguments with a fragment of the message.
 * Several options depend on others: --screenshot-at belongs to the --screenshot before it, --runs
 * needs --autoplay, and the trace filters need --trace. Paths given to --assets and --script must
 * exist, so the accepting test makes real ones in a temporary folder.
 */
#include "platform/app/command_line.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace command_line_test {
namespace {

namespace fs = std::filesystem;

// Taking the vector by value lets the tests pass a braced list. The list starts with the first
// option; the program's name is not part of it.
CommandLine Parse(std::vector<std::string> args) { return CommandLine::Parse(args); }

TEST(CommandLine, ReadsEveryOption) {
    testsupport::TempFolder folder;
    const fs::path& dir = folder.Path();
    // A script that does not exist is refused, so the file has to be there before parsing. The
    // data folder named below is not created, and the line is accepted all the same.
    std::ofstream(dir / "script.json") << "[]";
    std::string script = (dir / "script.json").string();

    // Both ways of giving a value are used, "--dt=0.02" and a separate argument. Options that
    // collect values, such as --trace-only and --screenshot, may be repeated, while a second
    // --seed is refused. Frame 30 lies within the 120 frames asked for; a screenshot after the
    // last frame would be refused.
    CommandLine line = Parse({"--headless", "--renderer", "software", "--size", "360x640", "--assets", dir.string(),
                              "--data-dir", (dir / "data").string(), "--seed", "18446744073709551615", "--dt=0.02",
                              "--frames", "120", "--scene", "1", "--script", script, "--lang", "pt-BR", "--log",
                              "run.log", "--trace", "run.jsonl", "--trace-only", "Player", "--trace-only", "Canvas/HUD", "--trace-object", "Canvas", "--screenshot", "end.png", "--screenshot", "a.png",
                              "--screenshot-at", "30"});

    ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.message;
    const AppOptions& o = line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.renderer, RendererKind::Software);
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_EQ(o.assetsDir, dir.string());
    EXPECT_EQ(o.dataDir, (dir / "data").string());
    // The largest value of 64 unsigned bits, which a detour through a signed or floating-point
    // type would not keep. The table of refusals has a number beyond it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // The fallback of value_or differs from the expected value, here and below, so an option that
    // was not read fails the check instead of passing by chance.
    EXPECT_FLOAT_EQ(o.dt.value_or(0), 0.02f);
    EXPECT_EQ(o.frames.value_or(0), 120u);
    EXPECT_EQ(o.scene.value_or(-1), 1);
    EXPECT_EQ(o.script, script);
    EXPECT_EQ(o.lang, "pt-BR");
    EXPECT_EQ(o.log, "run.log");
    EXPECT_EQ(o.trace, "run.jsonl");
    // Repeated values are kept in the order given.
    EXPECT_EQ(o.traceOnly, (std::vector<std::string>{"Player", "Canvas/HUD"}));
    EXPECT_EQ(o.traceObjects, (std::vector<std::string>{"Canvas"}));
    // The entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].file, "end.png");
    // The argument after end.png is another --screenshot, so this one gets no frame of its own;
    // the 30 goes to a.png, the latest before --screenshot-at.
    EXPECT_FALSE(o.screenshots[0].frame.has_value());
    EXPECT_EQ(o.screenshots[1].file, "a.png");
    EXPECT_EQ(o.screenshots[1].frame.value_or(0), 30u);
    fs::remove_all(dir);
}

TEST(CommandLine, ReadsTheAutomaticPlayers) {
    CommandLine autoplay = Parse({"--autoplay", "--runs", "1000"});
    ASSERT_EQ(autoplay.outcome, CommandLine::Outcome::Run) << autoplay.message;
    EXPECT_TRUE(autoplay.options.autoplay);
    EXPECT_EQ(autoplay.options.runs.value_or(0), 1000u);
    // The two automatic players exclude each other: giving both is refused in the table below.
    EXPECT_FALSE(autoplay.options.monkey.has_value());

    CommandLine monkey = Parse({"--monkey", "0", "--frames", "100000"});
    ASSERT_EQ(monkey.outcome, CommandLine::Outcome::Run) << monkey.message;
    // Zero is a value like any other here and not a sign that the option is absent, so the
    // fallback has to be something else, 1.
    EXPECT_EQ(monkey.options.monkey.value_or(1), 0u);
    EXPECT_FALSE(monkey.options.autoplay);
}

TEST(CommandLine, ServicesAddress) {
    CommandLine online = Parse({"--services", "http://127.0.0.1:8080/"});
    ASSERT_EQ(online.outcome, CommandLine::Outcome::Run) << online.message;
    // The slash at the end of the address is dropped.
    EXPECT_EQ(online.options.services, "http://127.0.0.1:8080");
    CommandLine local = Parse({"--services", ""});  // the device's own platform, whatever config.json says
    ASSERT_EQ(local.outcome, CommandLine::Outcome::Run) << local.message;
    // An optional without a value never equals a string, so this also shows that the empty address
    // was stored. That keeps it apart from the option not being given, checked next.
    EXPECT_EQ(local.options.services, "");
    EXPECT_FALSE(Parse({}).options.services.has_value());
}

TEST(CommandLine, DefaultsWithoutArguments) {
    CommandLine line = Parse({});
    ASSERT_EQ(line.outcome, CommandLine::Outcome::Run);
    EXPECT_FALSE(line.options.headless);
    EXPECT_FALSE(line.options.renderer.has_value());
    // Compares the proportions 9:16 by multiplying crosswise, which avoids the rounding of an
    // integer division. A window of 540 by 960 would pass, as both sides are 8640.
    EXPECT_EQ(line.options.windowWidth * 16, line.options.windowHeight * 9);
    // Tests whether the optionals hold a value and not what the value is: a scene set to 0 would
    // fail here too.
    EXPECT_FALSE(line.options.dt || line.options.frames || line.options.scene);
    EXPECT_EQ(line.options.seed, 0u);
}

TEST(CommandLine, TheRendererDefaultsToAcceleratedInAWindowAndSoftwareHeadless) {
    struct Case {
        std::vector<std::string> args;
        RendererKind expected;
    };
    // The first row's inner braces are an empty argument list. The last two rows show that a
    // renderer given by name wins over the default of either mode.
    for (const Case& c : {Case{{}, RendererKind::Accelerated},
                          Case{{"--headless"}, RendererKind::Software},
                          Case{{"--headless", "--renderer", "accelerated"}, RendererKind::Accelerated},
                          Case{{"--renderer", "software"}, RendererKind::Software}}) {
        CommandLine line = Parse(c.args);
        ASSERT_EQ(line.outcome, CommandLine::Outcome::Run) << line.message;
        // The option itself stays unset when not given, so the default is worked out by
        // ChosenRenderer from the other options. The arguments are printed to tell which row
        // failed.
        EXPECT_EQ(ChosenRenderer(line.options), c.expected) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLine, HelpWinsOverEverythingBeforeIt) {
    // The options before --help are valid, so this shows only that they do not keep the outcome
    // from being Help.
    EXPECT_EQ(Parse({"--seed", "3", "--help"}).outcome, CommandLine::Outcome::Help);
    EXPECT_EQ(Parse({"-h"}).outcome, CommandLine::Outcome::Help);
    EXPECT_NE(CommandLine::Usage("swerve").find("--screenshot-at"), std::string::npos);
}

struct Refused {
    std::vector<std::string> args;
    std::string fragment;  // the message names what was wrong
};

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, WithOneLineNamingTheProblem) {
    CommandLine line = Parse(GetParam().args);
    // Ends the test if the line was accepted, since there would be no refusal message to examine.
    ASSERT_EQ(line.outcome, CommandLine::Outcome::Refused);
    // A search rather than equality, so a row can give just the option and the bad value, or also
    // the wording that matters to it.
    EXPECT_NE(line.message.find(GetParam().fragment), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
}

// No names are given, so the tests are numbered by position and a row inserted in the middle
// renumbers those after it. Each row should have a single thing wrong: those for a bad object path
// also pass --trace, or the missing file would be reported instead. "12abc" shows that digits
// followed by other text are not cut down to 12. With --frames 10, a screenshot at 11 is one past
// the last frame. In the row with 5 and 6, a.png already has its frame when the 6 arrives.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CommandLineRefuses,
    ::testing::Values(Refused{{"--fly"}, "unknown option --fly"},
                    Refused{{"frames"}, "unknown option frames"},
                    Refused{{"--frames"}, "--frames needs a value"},
                    Refused{{"--frames", "0"}, "--frames 0: expected a whole number >= 1"},
                    Refused{{"--frames", "-3"}, "--frames -3"},
                    Refused{{"--frames", "12abc"}, "--frames 12abc"},
                    Refused{{"--seed", "1.5"}, "--seed 1.5"},
                    Refused{{"--seed", "99999999999999999999"}, "--seed 99999999999999999999"},
                    Refused{{"--dt", "0"}, "--dt 0: expected seconds"},
                    Refused{{"--dt", "nan"}, "--dt nan"},
                    Refused{{"--dt", "2"}, "--dt 2"},
                    Refused{{"--scene", "-1"}, "--scene -1"},
                    Refused{{"--renderer", "vulkan"}, "--renderer vulkan: expected software or accelerated"},
                    Refused{{"--size", "540"}, "--size 540"},
                    Refused{{"--size", "4x4"}, "--size 4x4"},
                    Refused{{"--assets", "/no/such/folder"}, "--assets /no/such/folder"},
                    Refused{{"--script", "/no/such/script.json"}, "--script /no/such/script.json"},
                    Refused{{"--lang", "portuguese!"}, "--lang portuguese!"},
                    Refused{{"--lang", "p"}, "--lang p"},
                    Refused{{"--screenshot", "shot.bmp"}, "ending in .png"},
                    Refused{{"--screenshot", "/no/such/folder/shot.png"}, "a file in an existing folder"},
                    Refused{{"--screenshot-at", "5"}, "must follow a --screenshot"},
                    Refused{{"--screenshot", "a.png", "--screenshot-at", "5", "--screenshot-at", "6"},
                            "must follow a --screenshot"},
                    Refused{{"--frames", "10", "--screenshot", "a.png", "--screenshot-at", "11"},
                            "after the last frame"},
                    Refused{{"--seed", "1", "--seed", "2"}, "--seed given twice"},
                    Refused{{"--services", "ftp://host"}, "--services ftp://host: expected an http:// or https:// address"},
                    Refused{{"--services", "http://host:0"}, "(a port other than 1 to 65535)"},
                    Refused{{"--headless=yes"}, "--headless takes no value"},
                    Refused{{"--trace-only", "Player"}, "--trace-only Player: needs --trace FILE"},
                    Refused{{"--trace", "t.jsonl", "--trace-only", "/Player"}, "--trace-only /Player: expected an object path"},
                    Refused{{"--trace", "t.jsonl", "--trace-only", "Canvas/"}, "--trace-only Canvas/"},
                    Refused{{"--runs", "5"}, "--runs 5: needs --autoplay"},
                    Refused{{"--autoplay", "--runs", "0"}, "--runs 0: expected a whole number >= 1"},
                    Refused{{"--monkey", "-1"}, "--monkey -1"},
                    Refused{{"--autoplay", "--monkey", "3"}, "only one of them can drive the input"},
                    Refused{{"--trace-object", "Canvas"}, "--trace-object Canvas: needs --trace FILE"},
                    Refused{{"--trace", "t.jsonl", "--trace-object", "/Canvas"}, "--trace-object /Canvas: expected an object path"}));

}  // namespace
}  // namespace command_line_test
}  // namespace platform
