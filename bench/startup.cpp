// Start-up of the real binary: `swerve --headless --frames 1` from exec to exit, with the game's assets,
// for each renderer. Reports the wall time per run and the child's peak resident memory.
// The binary is looked for beside this program's build folder (<build>/swerve); SWERVE_BINARY overrides.
#include "support/temp_folder.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Binary() {
    if (const char* path = std::getenv("SWERVE_BINARY")) return path;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "swerve";
}

// One run; false when it could not start or did not exit with status 0.
bool RunOnce(const std::vector<std::string>& args, long& peakKb) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peakKb = std::max(peakKb, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State& state, const char* renderer) {
    testsupport::TempFolder data("swerve-startup-bench");
    std::vector<std::string> args = {Binary().string(), "--headless", "--frames", "1", "--data-dir", data.Path().string(),
                                     "--renderer", renderer};
    long peakKb = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!RunOnce(args, peakKb)) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peakKb) / 1024.0;
}

}  // namespace

BENCHMARK_CAPTURE(Startup, accelerated, "accelerated")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(Startup, software, "software")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
