/*
 * Turns command-line arguments into AppOptions, a request for help or a one-line refusal. A single
 * table, Flags(), ties each option's name to its help text and to the setter that checks the value
 * and stores it. Parse looks options up in that table and Usage prints it, so an option added
 * there is known to both. Rules that involve two options wait in CheckTogether until the arguments
 * have all been read. A broken rule is thrown as a Refusal, which Parse catches and turns into its
 * result, so the first one found ends the parsing.
 */
#include "platform/app/command_line.hpp"

#include "platform/services/online/service_url.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Its own type, so that Parse catches just these and lets other exceptions through.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so a setter can call it as its last branch or go on below with a value known to
// be good. "--frames 0" gives "--frames 0: expected a whole number >= 1".
[[noreturn]] void Refuse(const std::string& flag, const std::string& value, const std::string& expected) {
    throw Refusal(flag + " " + value + ": expected " + expected);
}

// Takes the whole value or refuses it: "12" is a number, while "12abc" stops before the end and "
// 12" or "+12" does not start as one. A number too large for N comes back as an error code and is
// refused the same way.
template <class N>
N ParseNumber(const std::string& flag, const std::string& value, const std::string& expected) {
    N n{};
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, n);
    if (value.empty() || ec != std::errc() || ptr != end) Refuse(flag, value, expected);
    return n;
}

// The value is read as an unsigned type, so "-1" is refused as text that is no number, not wrapped
// round to a huge one.
std::uint64_t Unsigned(const std::string& flag, const std::string& value, std::uint64_t min) {
    std::string expected = min == 0 ? "a whole number >= 0" : "a whole number >= " + std::to_string(min);
    auto n = ParseNumber<std::uint64_t>(flag, value, expected);
    if (n < min) Refuse(flag, value, expected);
    return n;
}

// Returns the reference it was given, so the caller must copy the path while `value` still lives;
// the trace setters do so with push_back.
const std::string& ObjectPath(const std::string& flag, const std::string& value) {
    if (value.empty() || value.front() == '/' || value.back() == '/')
        Refuse(flag, value, "an object path such as Player or Canvas/HUD");
    return value;
}

bool IsLanguageTag(const std::string& tag) {
    // "pt", "pt-BR", "en_US": a language code, then optional subtags.
    std::size_t i = 0;
    while (i < tag.size() && std::isalpha(static_cast<unsigned char>(tag[i]))) ++i;
    if (i < 2 || i > 3) return false;
    // Each turn takes one separator and the subtag after it. For "pt-BR" the code ends at 2, the
    // subtag starts at 3 and ends at 5, the tag's size. "en_" leaves an empty subtag and is
    // refused.
    while (i < tag.size()) {
        if (tag[i] != '-' && tag[i] != '_') return false;
        std::size_t start = ++i;
        while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i]))) ++i;
        if (i == start) return false;
    }
    return true;
}

bool InExistingFolder(const std::string& file) {
    fs::path folder = fs::path(file).parent_path();
    // A bare file name has no parent path and means the current folder, which needs no check.
    return folder.empty() || fs::is_directory(folder);
}

using Setter = std::function<void(AppOptions&, const std::string& flag, const std::string& value)>;

// One option, named once: the parser finds it by `name`, and the help text lists it with its value and
// description (lines after the first are indented under it).
struct Flag {
    const char* name;
    const char* value;  // the value's placeholder in the help text; null for an option without a value
    bool repeatable;
    const char* help;
    // Called with the option's name, without any "=value", and the value, which is empty for an
    // option that takes none. It throws a Refusal for a value it does not accept.
    Setter set;

    bool TakesValue() const { return value != nullptr; }
};

// Built on the first call and kept for the whole run, so references to its entries stay valid. The
// order of the entries is their order in the help text.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", nullptr, false, "run without a display, as fast as possible, fixed frame time", [](AppOptions& o, auto&, auto&) { o.headless = true; }},
        {"--offline", nullptr, false, "play cut off from every network (game services, ads, reachability)", [](AppOptions& o, auto&, auto&) { o.offline = true; }},
        {"--renderer", "KIND", false, "accelerated or software (pixel-exact pictures); default: accelerated in a\nwindow, software headless; a window whose OpenGL runs on the processor takes\nthe software one", [](AppOptions& o, auto& f, auto& v) {
             if (v == "software") o.renderer = RendererKind::Software;
             else if (v == "accelerated") o.renderer = RendererKind::Accelerated;
             else Refuse(f, v, "software or accelerated");
         }},
        {"--size", "WxH", false, "window size in pixels (default 540x960)", [](AppOptions& o, auto& f, auto& v) {
             auto x = v.find('x');
             const std::string expected = "WIDTHxHEIGHT in pixels, e.g. 540x960";
             // Must come before the value is cut: without an "x" there is no position to cut at.
             // "540x960" is cut at 3 into "540" and "960"; in "540x960x2" the second part,
             // "960x2", is no number.
             if (x == std::string::npos) Refuse(f, v, expected);
             o.windowWidth = ParseNumber<int>(f, v.substr(0, x), expected);
             o.windowHeight = ParseNumber<int>(f, v.substr(x + 1), expected);
             if (o.windowWidth < 16 || o.windowHeight < 16 || o.windowWidth > 8192 || o.windowHeight > 8192)
                 Refuse(f, v, "each side from 16 to 8192 pixels");
         }},
        {"--services", "URL", false, "play on the online game-services server at URL (empty: the device's own\nplatform); overrides \"url\" of \"services\" in config.json", [](AppOptions& o, auto& f, auto& v) {
             // An empty URL skips the check on purpose: it still sets the optional, and so differs
             // from leaving the option out, which keeps config.json's server.
             if (std::string problem = ServiceUrl::Problem(v); !v.empty() && !problem.empty())
                 Refuse(f, v, std::string(ServiceUrl::kExpected) + " (" + problem + ")");
             o.services = ServiceUrl::Normalised(v);
         }},
        {"--assets", "DIR", false, "the assets folder (default: the installed one beside the program, else the source tree's)", [](AppOptions& o, auto& f, auto& v) {
             if (!fs::is_directory(v)) Refuse(f, v, "an existing folder");
             o.assetsDir = v;
         }},
        {"--data-dir", "DIR", false, "where the game keeps its data (default: the user's data folder)", [](AppOptions& o, auto& f, auto& v) {
             // A missing folder is accepted here because the runner creates it later; only an
             // existing path that is no folder is refused.
             if (v.empty() || (fs::exists(v) && !fs::is_directory(v))) Refuse(f, v, "a folder (created when missing)");
             o.dataDir = v;
         }},
        {"--seed", "N", false, "seed of the random source (default 0)", [](AppOptions& o, auto& f, auto& v) { o.seed = Unsigned(f, v, 0); }},
        {"--dt", "SECONDS", false, "fixed frame time (headless default 1/60)", [](AppOptions& o, auto& f, auto& v) {
             const std::string expected = "seconds per frame, more than 0 and at most 1";
             float dt = ParseNumber<float>(f, v, expected);
             // The number parser also reads "inf" and "nan". NaN fails both comparisons, so
             // without the isfinite test it would pass as a frame time.
             if (!std::isfinite(dt) || dt <= 0 || dt > 1) Refuse(f, v, expected);
             o.dt = dt;
         }},
        {"--frames", "N", false, "run N frames, then exit with status 0", [](AppOptions& o, auto& f, auto& v) { o.frames = Unsigned(f, v, 1); }},
        {"--scene", "N", false, "start from build index N (default 0)", [](AppOptions& o, auto& f, auto& v) {
             o.scene = ParseNumber<int>(f, v, "a build index >= 0");
             // An int lets a minus sign through, hence this test. The upper limit is checked in
             // Runner::StartScene, once the build list is known.
             if (*o.scene < 0) Refuse(f, v, "a build index >= 0");
         }},
        {"--script", "FILE", false, "play the timed input events of FILE", [](AppOptions& o, auto& f, auto& v) {
             if (!fs::is_regular_file(v)) Refuse(f, v, "an existing script file");
             o.script = v;
         }},
        {"--lang", "TAG", false, "use this language instead of the system's", [](AppOptions& o, auto& f, auto& v) {
             if (!IsLanguageTag(v)) Refuse(f, v, "a language tag such as pt-BR or en");
             o.lang = v;
         }},
        {"--log", "FILE", false, "write the log to FILE (default: the game's .log file in the data folder)", [](AppOptions& o, auto& f, auto& v) {
             // An empty name would look the same as no --log at all, since an empty string in the
             // options means unset.
             if (v.empty()) Refuse(f, v, "a file name");
             o.log = v;
         }},
        {"--verbose", nullptr, false, "show the game's own log lines on the terminal too", [](AppOptions& o, auto&, auto&) { o.verbose = true; }},
        {"--trace", "FILE", false, "write every object's state after each frame, one JSON line per frame", [](AppOptions& o, auto& f, auto& v) {
             if (v.empty()) Refuse(f, v, "a file name");
             o.trace = v;
         }},
        {"--trace-only", "PATH", true, "trace only the object at PATH and those below it; repeatable", [](AppOptions& o, auto& f, auto& v) {
             o.traceOnly.push_back(ObjectPath(f, v));
         }},
        {"--trace-object", "PATH", true, "trace the object at PATH but not those below it; repeatable", [](AppOptions& o, auto& f, auto& v) {
             o.traceObjects.push_back(ObjectPath(f, v));
         }},
        {"--screenshot", "FILE.png", true, "save the last frame; repeatable", [](AppOptions& o, auto& f, auto& v) {
             // The comparison is exact, so "a.PNG" is refused. So is a file named just ".png",
             // which counts as a name without an extension.
             if (fs::path(v).extension() != ".png") Refuse(f, v, "a file name ending in .png");
             if (!InExistingFolder(v)) Refuse(f, v, "a file in an existing folder");
             o.screenshots.push_back({v, std::nullopt});
         }},
        {"--screenshot-at", "N", true, "after --screenshot: save frame N instead of the last one", [](AppOptions& o, auto& f, auto& v) {
             // Belongs to the latest --screenshot, so the order matters: "--screenshot a.png
             // --screenshot-at 10 --screenshot b.png" saves a.png at frame 10 and b.png after the
             // last frame. A second --screenshot-at for the same file is refused.
             if (o.screenshots.empty() || o.screenshots.back().frame)
                 throw Refusal(f + " " + v + ": must follow a --screenshot FILE that has no frame yet");
             o.screenshots.back().frame = Unsigned(f, v, 1);
         }},
        {"--autoplay", nullptr, false, "the game plays itself: it drags the character clear of obstacles and\nplays again after every run", [](AppOptions& o, auto&, auto&) { o.autoplay = true; }},
        {"--runs", "N", false, "with --autoplay: back to the menu and quit after N runs", [](AppOptions& o, auto& f, auto& v) { o.runs = Unsigned(f, v, 1); }},
        {"--monkey", "SEED", false, "random presses, drags, keys and trips to the background, drawn from SEED", [](AppOptions& o, auto& f, auto& v) { o.monkey = Unsigned(f, v, 0); }},
    };
    return flags;
}

// Runs after the last argument, so that "--runs 3 --autoplay" is as good as the other order. The
// optionals are tested for being set, not for their value: "--monkey 0" counts as given.
void CheckTogether(const AppOptions& o) {
    if (o.runs && !o.autoplay) throw Refusal("--runs " + std::to_string(*o.runs) + ": needs --autoplay");
    if (o.autoplay && o.monkey) throw Refusal("--autoplay and --monkey: only one of them can drive the input");
    // With both drivers already refused above, at most one is set here and the message can name
    // it.
    if (!o.script.empty() && (o.autoplay || o.monkey))
        throw Refusal("--script " + o.script + ": cannot be played with " + (o.autoplay ? "--autoplay" : "--monkey") +
                      ", which drives the input itself");
    if (!o.traceOnly.empty() && o.trace.empty())
        throw Refusal("--trace-only " + o.traceOnly.front() + ": needs --trace FILE");
    if (!o.traceObjects.empty() && o.trace.empty())
        throw Refusal("--trace-object " + o.traceObjects.front() + ": needs --trace FILE");
    // With --frames 100, frame 100 can still be saved, while 101 would never be played and its
    // picture never written.
    for (auto& shot : o.screenshots)
        if (shot.frame && o.frames && *shot.frame > *o.frames)
            throw Refusal("--screenshot-at " + std::to_string(*shot.frame) + ": after the last frame (--frames " +
                          std::to_string(*o.frames) + ")");
}

}  // namespace

// Accepts "--frames 100" and "--frames=100" alike. On a refusal the options hold whatever the
// earlier arguments set, so they are meaningful only when the outcome is Run.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine result;
    std::set<std::string> seen;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string flag = args[i];
            std::optional<std::string> value;
            // Only the first "=" splits, so "--log=a=b.txt" names the file "a=b.txt". "--log="
            // gives an empty value, not a missing one, and the setter decides on it.
            if (auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
            // Answered before the table is searched and without CheckTogether: whatever follows is
            // not looked at, but a mistake in front of it has already been refused.
            if (flag == "--help" || flag == "-h") {
                result.outcome = Outcome::Help;
                return result;
            }
            auto it = std::ranges::find_if(Flags(), [&](const Flag& f) { return flag == f.name; });
            if (it == Flags().end()) throw Refusal("unknown option " + args[i] + " (see --help)");
            const Flag& flagInfo = *it;
            // Repeatable options are never put in `seen`, as the test stops before the insertion.
            if (!flagInfo.repeatable && !seen.insert(flag).second) throw Refusal(flag + " given twice");
            if (flagInfo.TakesValue() && !value) {
                if (i + 1 >= args.size()) throw Refusal(flag + " needs a value (see --help)");
                // Takes the next argument as it stands, even one that begins with a dash or holds
                // an "=", and steps over it so that it is not read as an option.
                value = args[++i];
            } else if (!flagInfo.TakesValue() && value) {
                throw Refusal(flag + " takes no value");
            }
            flagInfo.set(result.options, flag, value.value_or(""));
        }
        CheckTogether(result.options);
    } catch (const Refusal& r) {
        result.outcome = Outcome::Refused;
        result.message = r.what();
    }
    return result;
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

std::string CommandLine::Usage(const std::string& program) {
    constexpr std::size_t kHelpColumn = 25;
    std::string text = "usage: " + program + " [options]\n";
    auto line = [&](std::string option, const std::string& help) {
        std::size_t from = 0;
        for (std::size_t at; (at = help.find('\n', from)) != std::string::npos; from = at + 1) {
            // Pads the option so that the help starts in column 25: "--frames N" has 10 characters
            // and gets 13 spaces after the indent of 2. An option of 22 characters or more still
            // gets one space.
            text += "  " + option.append(kHelpColumn - 2 - std::min(option.size(), kHelpColumn - 3), ' ') +
                    help.substr(from, at - from) + "\n";
            // The emptied option makes the following lines of the same help text pure padding,
            // aligned under the first.
            option.clear();
        }
        text += "  " + option.append(kHelpColumn - 2 - std::min(option.size(), kHelpColumn - 3), ' ') +
                help.substr(from) + "\n";
    };
    for (const Flag& flag : Flags()) line(std::string(flag.name) + (flag.value ? std::string(" ") + flag.value : ""), flag.help);
    // Parse handles --help outside the table, so its line is added by hand.
    line("--help", "this text");
    return text + "exit status: 0 done, 1 the game stopped on an error, 2 bad command line\n";
}

}  // namespace platform
