// Start-up of the real binary: `swerve --headless --frames 1` from exec to exit, with the game's assets,
// for each renderer; and `swerve --frames 1` in a window on the X display of DISPLAY (Xvfb: scripts/bench
// starts one when none is set), from exec to the first picture the X server receives in the game's
// window (its first presented frame, seen through the X Damage extension), with the time to its exit
// beside it: once with OpenGL kept whatever it runs on, once as a player's start picks its renderer.
// Each timed start finds the data folder an earlier start made, as a player's start does; FirstStartup
// makes a new one each time. Reports the wall time per run and the child's peak resident memory. The
// binary is looked for beside this program's build folder (<build>/swerve); SWERVE_BINARY overrides.
#include "support/temp_folder.hpp"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Binary() {
    if (const char* path = std::getenv("SWERVE_BINARY")) return path;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "swerve";
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const auto& t : texts) pointers.push_back(const_cast<char*>(t.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// This program's environment, without `name` when one is given.
std::vector<std::string> EnvironmentWithout(const std::string& name = "") {
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v)
        if (name.empty() || !std::string_view(*v).starts_with(name + "=")) variables.emplace_back(*v);
    return variables;
}

std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> variables = EnvironmentWithout(name);
    variables.push_back(name + "=" + value);
    return variables;
}

// Starts a run with stdout and stderr to /dev/null; its process id, or -1 when it could not start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Waits for the run to end; false when it did not exit with status 0.
bool Reap(pid_t pid, long& peakKb) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peakKb = std::max(peakKb, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the run has ended, leaving it to Reap.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// One run; false when it could not start or did not exit with status 0.
bool RunOnce(const std::vector<std::string>& args, const std::vector<std::string>& environment, long& peakKb) {
    const pid_t pid = Spawn(args, environment);
    return pid > 0 && Reap(pid, peakKb);
}

// The command line of one start on the data folder given.
using Arguments = std::function<std::vector<std::string>(const std::string& dataDir)>;

enum class Start {
    // Every timed start finds the data folder as a start before it left it. One untimed start makes
    // the folder's databases first: their first writes sync the disk, which takes from milliseconds
    // to hundreds of them on a busy disk, and would stand out of the other runs.
    Again,
    // Every timed start makes a new data folder of its own, databases included.
    First,
};

void Measure(benchmark::State& state, const Arguments& args, const std::vector<std::string>& environment, Start kind) {
    long peakKb = 0;
    std::optional<testsupport::TempFolder> kept;
    if (kind == Start::Again) {
        kept.emplace("swerve-startup-bench");
        if (!RunOnce(args(kept->Path().string()), environment, peakKb)) {
            state.SkipWithError(("cannot run " + Binary().string()).c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::optional<testsupport::TempFolder> fresh;
        if (kind == Start::First) fresh.emplace("swerve-startup-bench");
        const std::vector<std::string> command = args((fresh ? *fresh : *kept).Path().string());
        auto start = std::chrono::steady_clock::now();
        if (!RunOnce(command, environment, peakKb)) {
            state.SkipWithError(("cannot run " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

Arguments Headless(const char* renderer) {
    return [renderer](const std::string& dataDir) {
        return std::vector<std::string>{Binary().string(), "--headless", "--frames", "1", "--data-dir", dataDir, "--renderer", renderer};
    };
}

void Startup(benchmark::State& state, const char* renderer) { Measure(state, Headless(renderer), EnvironmentWithout(), Start::Again); }

void FirstStartup(benchmark::State& state, const char* renderer) {
    Measure(state, Headless(renderer), EnvironmentWithout(), Start::First);
}

bool HasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no DISPLAY: a window needs an X server (scripts/bench starts Xvfb when it is installed)");
    return false;
}

// The first picture drawn into a window made after Arm: the X server reports damage, the change of a
// window's pixels, however they came (an OpenGL swap or the window's own pixels put there). SDL's windows
// have no background of their own, so mapping one changes none of its pixels. Made once per benchmark;
// the display must be one no other program opens windows on meanwhile (Xvfb).
class FirstPicture {
public:
    FirstPicture() {
        display = XOpenDisplay(nullptr);
        if (!display) {
            problem = "cannot open the X display";
            return;
        }
        int errorBase = 0;
        if (!XDamageQueryExtension(display, &damageEventBase, &errorBase)) {
            problem = "the X server has no Damage extension";
            return;
        }
        // A window may be gone before its damage is asked for, or take none (input only): the X
        // server's refusals are expected, and Xlib's default answer to them is to end the program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }
    ~FirstPicture() {
        if (display) XCloseDisplay(display);
    }
    FirstPicture(const FirstPicture&) = delete;
    FirstPicture& operator=(const FirstPicture&) = delete;

    const std::string& Problem() const { return problem; }

    // Forgets what earlier runs' windows reported.
    void Arm() { XSync(display, True); }

    // Waits until a window made since Arm is drawn into (true), the run `pid` ends or `deadline` passes.
    bool Wait(pid_t pid, std::chrono::steady_clock::time_point deadline) {
        while (true) {
            if (Reported()) return true;
            if (Ended(pid) || std::chrono::steady_clock::now() > deadline) {
                // A report may still be on its way: a round trip brings in all the server has sent.
                XSync(display, False);
                return Reported();
            }
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 1);
        }
    }

private:
    // Reads the events that have come: asks for the damage of each new window; true at the first report.
    bool Reported() {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == damageEventBase + XDamageNotify) {
                return true;
            }
        }
        return false;
    }

    Display* display = nullptr;
    int damageEventBase = 0;
    std::string problem;
};

// The other benchmarks keep SDL on its offscreen driver; these open a real window. `renderDriver`, when
// given, is the SDL_RENDER_DRIVER the start finds in its environment. The time of a run is to its first
// picture; `exit_ms` is the mean time to its exit.
void MeasureWindowed(benchmark::State& state, const char* renderer, const char* renderDriver) {
    if (!HasDisplay(state)) return;
    FirstPicture watcher;
    if (!watcher.Problem().empty()) {
        state.SkipWithError(watcher.Problem().c_str());
        return;
    }
    const auto args = [renderer](const std::string& dataDir) {
        return std::vector<std::string>{Binary().string(), "--frames", "1", "--data-dir", dataDir, "--renderer", renderer};
    };
    std::vector<std::string> environment = EnvironmentWith("SDL_VIDEODRIVER", "x11");
    std::erase_if(environment, [](const std::string& v) { return v.starts_with("SDL_RENDER_DRIVER="); });
    if (renderDriver) environment.push_back(std::string("SDL_RENDER_DRIVER=") + renderDriver);
    long peakKb = 0;
    // As Start::Again: the timed starts find the data folder this one made.
    testsupport::TempFolder kept("swerve-startup-bench");
    const std::vector<std::string> command = args(kept.Path().string());
    if (!RunOnce(command, environment, peakKb)) {
        state.SkipWithError(("cannot run " + command[0]).c_str());
        return;
    }
    double exitSeconds = 0;
    for (auto _ : state) {
        watcher.Arm();
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = Spawn(command, environment);
        const bool drawn = pid > 0 && watcher.Wait(pid, start + std::chrono::seconds(30));
        const auto firstPicture = std::chrono::steady_clock::now();
        const bool exited = pid > 0 && Reap(pid, peakKb);
        exitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!exited || !drawn) {
            state.SkipWithError(exited ? "the window received no picture" : ("cannot run " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(firstPicture - start).count());
    }
    state.counters["exit_ms"] = 1e3 * exitSeconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

// A window whose OpenGL rasterises on the processor (Mesa's llvmpipe on a machine without a GPU, Xvfb
// always) is handed to the software renderer after probing GL, unless SDL_RENDER_DRIVER names a
// renderer: naming OpenGL keeps this a measure of the GL window and its first frame.
void WindowedStartup(benchmark::State& state, const char* renderer) { MeasureWindowed(state, renderer, "opengl"); }

// What a player's start on this machine gets: the renderer the game picks for itself.
void WindowedDefaultStartup(benchmark::State& state, const char* renderer) { MeasureWindowed(state, renderer, nullptr); }

}  // namespace

BENCHMARK_CAPTURE(Startup, accelerated, "accelerated")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(Startup, software, "software")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(FirstStartup, software, "software")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(WindowedStartup, accelerated_first_frame, "accelerated")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(WindowedDefaultStartup, accelerated_first_frame, "accelerated")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
