#include "swerve_run.hpp"
#include "support/file_bytes.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The shortest text that reads back as the same float, so the binary runs with exactly this frame time.
std::string FloatText(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

// How a run is started besides its arguments.
struct Launch {
    std::vector<std::string> environment;  // added to the test's own
    bool unprivileged = false;
    std::optional<std::uint64_t> maxFileBytes = std::nullopt;  // no file may grow beyond this
    std::string binary = SWERVE_BINARY;                       // the game, or another program of the build
};

std::string VariableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's own environment with `extra` applied: "NAME=value" sets NAME, in place of any inherited
// value (the first of two entries is the one a program reads), and a bare "NAME" removes it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& entry : extra) {
        const std::string name = VariableName(entry);
        std::erase_if(env, [&](const std::string& inherited) { return VariableName(inherited) == name; });
        if (entry.find('=') != std::string::npos) env.push_back(entry);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks, becomes `user` and runs the binary; a step that fails is reported on the run's stderr with
// status 127, so that the test says why rather than seeing a run that did nothing.
pid_t StartAs(const passwd& user, const std::string& binary, std::vector<char*>& argv, std::vector<char*>& envp,
              const std::string& out, const std::string& err) {
    const uid_t uid = user.pw_uid;
    const gid_t gid = user.pw_gid;
    pid_t pid = fork();
    if (pid != 0) return pid;
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0) _exit(127);
    dup2(outFd, 1);
    dup2(errFd, 2);
    auto fail = [](const char* step) {
        dprintf(2, "cannot start the game unprivileged: %s: %s\n", step, strerror(errno));
        _exit(127);
    };
    if (setgroups(0, nullptr) != 0) fail("setgroups");
    if (setgid(gid) != 0) fail("setgid");
    if (setuid(uid) != 0) fail("setuid");
    execve(binary.c_str(), argv.data(), envp.data());
    fail(binary.c_str());
    return -1;
}

// Forks and runs the binary, which may write no file larger than `maxFileBytes`: writes past it fail
// with EFBIG, the signal ignored. Between fork and exec only async-signal-safe calls are made.
pid_t StartLimited(const std::string& binary, std::vector<char*>& argv, std::vector<char*>& envp,
                   const std::string& out, const std::string& err, std::uint64_t maxFileBytes) {
    const rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
    pid_t pid = fork();
    if (pid != 0) return pid;
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
        signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
        _exit(127);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
}

// Whether a user who is neither the owner nor in the group can reach `path`: every folder on the way
// lets others through, and the file itself lets them read it.
bool OthersCanReach(const fs::path& path) {
    const fs::path absolute = fs::absolute(path);
    for (fs::path folder = absolute.parent_path(); ; folder = folder.parent_path()) {
        if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
        if (folder == folder.root_path()) break;
    }
    return (fs::status(absolute).permissions() & fs::perms::others_read) != fs::perms::none;
}

// A file or folder that another user cannot reach where it is (a checkout in root's home, which only
// root may enter) is placed in the run folder, opened to that user: linked where the file system
// allows, else copied.
fs::path PlacedForOthers(const fs::path& original, const fs::path& runFolder) {
    if (OthersCanReach(original)) return original;
    const fs::path placed = runFolder / "for-others" / original.filename();
    fs::create_directories(placed.parent_path());
    fs::permissions(placed.parent_path(), fs::perms::all);
    if (fs::is_directory(original)) {
        fs::copy(original, placed, fs::copy_options::recursive);
    } else {
        std::error_code ec;
        fs::create_hard_link(original, placed, ec);
        if (ec) fs::copy_file(original, placed);
    }
    return placed;
}

// The run as another user: the binary, and the assets it is told to read, where that user reaches them.
std::vector<std::string> ArgumentsForOthers(std::vector<std::string> args, const fs::path& runFolder) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--assets") args[i + 1] = PlacedForOthers(args[i + 1], runFolder).string();
    return args;
}

pid_t Start(const std::vector<std::string>& givenArgs, const fs::path& folder, const Launch& launch = {}) {
    if (launch.binary.empty()) throw std::runtime_error("the swerve binary is not part of this build");
    const bool asNobody = launch.unprivileged && geteuid() == 0;
    // The run writes its log and trace in its folder.
    if (asNobody) fs::permissions(folder, fs::perms::all);
    const std::string binary = asNobody ? PlacedForOthers(launch.binary, folder).string() : launch.binary;
    const std::vector<std::string> args = asNobody ? ArgumentsForOthers(givenArgs, folder) : givenArgs;
    std::vector<std::string> argTexts = {binary};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<char*> argv = Pointers(argTexts);
    std::vector<std::string> envTexts = Environment(launch.environment);
    std::vector<char*> envp = Pointers(envTexts);
    std::string out = (folder / "stdout.txt").string();
    std::string err = (folder / "stderr.txt").string();

    if (asNobody) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) throw std::runtime_error("there is no user \"nobody\" to run the game as");
        pid_t pid = StartAs(*nobody, binary, argv, envp, out, err);
        if (pid < 0) throw std::runtime_error("cannot fork");
        return pid;
    }

    if (launch.maxFileBytes) {
        pid_t pid = StartLimited(binary, argv, envp, out, err, *launch.maxFileBytes);
        if (pid < 0) throw std::runtime_error("cannot fork");
        return pid;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + binary);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost the swerve process");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the process has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

fs::path DataDir(const SwerveRun& run, const fs::path& folder) { return run.dataDir.value_or(folder / "data"); }

// What a finished run left in its folder.
RunResult ReadBack(const fs::path& folder, int status, const fs::path& dataDir) {
    RunResult result;
    result.folder = folder;
    result.status = status;
    result.stderrLines = ReadLines(folder / "stderr.txt");
    result.dataDir = dataDir;
    result.logLines = ReadLines(folder / "log.txt");
    for (const std::string& line : ReadLines(folder / "trace.jsonl"))
        result.trace.push_back(nlohmann::json::parse(line));
    return result;
}

RunResult Finish(pid_t pid, const TempFolder& folder, const fs::path& dataDir) {
    int status = Wait(pid);
    return ReadBack(folder.Path(), status, dataDir);
}

std::vector<std::string> Arguments(const SwerveRun& run, const fs::path& dir) {
    std::vector<std::string> args = {"--assets", run.assets.string(),
                                     "--data-dir", DataDir(run, dir).string(),
                                     "--seed", std::to_string(run.seed),
                                     "--dt", FloatText(run.dt),
                                     "--lang", run.lang,
                                     "--log", (dir / "log.txt").string()};
    if (run.headless) args.insert(args.begin(), "--headless");
    if (run.frames) args.insert(args.end(), {"--frames", std::to_string(*run.frames)});
    if (run.softwareRenderer) args.insert(args.end(), {"--renderer", "software"});
    if (run.scene) args.insert(args.end(), {"--scene", std::to_string(*run.scene)});
    if (!run.script.empty()) args.insert(args.end(), {"--script", run.script});
    if (run.trace) args.insert(args.end(), {"--trace", (dir / "trace.jsonl").string()});
    if (run.trace) {
        for (const std::string& path : run.traceOnly) args.insert(args.end(), {"--trace-only", path});
        for (const std::string& path : run.traceAlone) args.insert(args.end(), {"--trace-object", path});
    }
    for (auto& shot : run.screenshots) args.insert(args.end(), {"--screenshot", (dir / shot).string()});
    for (auto& [frame, shot] : run.screenshotsAt)
        args.insert(args.end(), {"--screenshot", (dir / shot).string(), "--screenshot-at", std::to_string(frame)});
    args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());
    return args;
}

// Names, sizes and times of every file under `folder`: what makes assets differ between two runs.
std::string FolderStamp(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        lines.push_back(entry.path().string() + " " + std::to_string(entry.file_size()) + " " +
                        std::to_string(entry.last_write_time().time_since_epoch().count()));
    }
    std::sort(lines.begin(), lines.end());
    std::string stamp;
    for (const std::string& line : lines) stamp += line + "\n";
    return stamp;
}

// A key of everything that decides what a run does: its arguments (with its own folder left out), the
// binary, the assets and the script it plays.
std::string RunKey(const SwerveRun& run) {
    // The script counts by what it says, not by where it lies.
    SwerveRun settings = run;
    if (!settings.script.empty()) settings.script = "@script";
    std::string key;
    for (const std::string& arg : Arguments(settings, "@run")) key += arg + "\n";
    for (const std::string& variable : run.environment) key += variable + "\n";
    if (run.unprivileged) key += "unprivileged\n";
    const fs::path binary = SWERVE_BINARY;
    key += binary.string() + " " + std::to_string(fs::file_size(binary)) + " " +
           std::to_string(fs::last_write_time(binary).time_since_epoch().count()) + "\n";
    key += FolderStamp(run.assets);
    if (!run.script.empty()) key += testsupport::FileBytes(run.script);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(key));
    return hex;
}

// Holds an exclusive lock on a file for its lifetime.
class FileLock {
public:
    explicit FileLock(const fs::path& file) : fd(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd < 0) throw std::runtime_error("cannot open " + file.string());
        while (flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) throw std::runtime_error("cannot lock " + file.string());
    }
    ~FileLock() { close(fd); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd;
};

// Shared runs not used for a day are left over from older builds.
void RemoveStaleRuns(const fs::path& root) {
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_directory() && entry.last_write_time() < dayAgo) fs::remove_all(entry.path(), ec);
}

}  // namespace

fs::path GameAssets() { return SWERVE_ASSETS_DIR; }

fs::path Fixture(const std::string& name) {
    return fs::path(SWERVE_ASSETS_DIR).parent_path() / "tests" / "e2e" / "fixtures" / name;
}

bool RunResult::LogContains(const std::string& fragment) const {
    return std::any_of(logLines.begin(), logLines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

RunResult RunWithArgs(const std::vector<std::string>& args, const TempFolder& folder,
                      std::optional<std::uint64_t> maxFileBytes) {
    Launch launch;
    launch.maxFileBytes = maxFileBytes;
    return Finish(Start(args, folder.Path(), launch), folder, folder.Path() / "data");
}

RunResult RunTool(const fs::path& program, const std::vector<std::string>& args, const TempFolder& folder) {
    Launch launch;
    launch.binary = program.string();
    return Finish(Start(args, folder.Path(), launch), folder, folder.Path() / "data");
}

pid_t StartSwerve(const SwerveRun& run, const TempFolder& folder) {
    Launch launch{run.environment, run.unprivileged};
    if (!run.program.empty()) launch.binary = run.program.string();
    return Start(Arguments(run, folder.Path()), folder.Path(), launch);
}

RunResult WaitForSwerve(pid_t pid, const SwerveRun& run, const TempFolder& folder) {
    return Finish(pid, folder, DataDir(run, folder.Path()));
}

RunResult RunSwerve(const SwerveRun& run, const TempFolder& folder) {
    return WaitForSwerve(StartSwerve(run, folder), run, folder);
}

RunResult SharedRun(const SwerveRun& run) {
    const fs::path root = SWERVE_SHARED_RUNS_DIR;
    fs::create_directories(root);
    const std::string key = RunKey(run);
    const fs::path folder = root / key;
    const fs::path done = folder / "status.txt";  // written last: the run is complete
    {
        FileLock lock(root / (key + ".lock"));
        if (!fs::exists(done)) {
            RemoveStaleRuns(root);
            fs::remove_all(folder);
            fs::create_directories(folder);
            int status = Wait(Start(Arguments(run, folder), folder, Launch{run.environment, run.unprivileged}));
            std::ofstream(done) << status;
        }
        fs::last_write_time(folder, fs::file_time_type::clock::now());
    }
    // A complete run is never written again, so it is read without the lock.
    int status = -1;
    std::ifstream(done) >> status;
    return ReadBack(folder, status, DataDir(run, folder));
}

RunResult RunUntilClosed(const SwerveRun& run, const TempFolder& folder, std::size_t frames) {
    using Clock = std::chrono::steady_clock;
    pid_t pid = StartSwerve(run, folder);
    auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (ReadLines(folder.Path() / "trace.jsonl").size() < frames && Clock::now() < giveUp && !Ended(pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGTERM);
    // A run that does not end on its own is killed, and then reads as not having exited normally.
    auto closeBy = Clock::now() + std::chrono::seconds(5);
    while (!Ended(pid) && Clock::now() < closeBy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!Ended(pid)) kill(pid, SIGKILL);
    return WaitForSwerve(pid, run, folder);
}

std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature.begin(), signature.end(), head.begin())) return std::nullopt;
    if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<int>((head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]);
    };
    return std::make_pair(be32(16), be32(20));
}

// Looked up without copying: checks that scan a long trace would spend most of their time copying entries.
const nlohmann::json* FindTraced(const nlohmann::json& frame, const std::string& path) {
    const auto objects = frame.find("objects");
    if (objects == frame.end() || !objects->is_array()) return nullptr;
    for (const nlohmann::json& o : *objects) {
        const auto p = o.find("path");
        if (p != o.end() && *p == path) return &o;
    }
    return nullptr;
}

nlohmann::json TracedObject(const nlohmann::json& frame, const std::string& path) {
    const nlohmann::json* o = FindTraced(frame, path);
    return o ? *o : nlohmann::json();
}

bool TracedActive(const nlohmann::json& frame, const std::string& path) {
    const nlohmann::json* o = FindTraced(frame, path);
    return o && o->value("active", false);
}

nlohmann::json TracedField(const nlohmann::json& frame, const std::string& path, const std::string& component,
                           const std::string& field) {
    const nlohmann::json* o = FindTraced(frame, path);
    if (!o) return nullptr;
    const auto components = o->find("components");
    if (components == o->end() || !components->contains(component)) return nullptr;
    return (*components)[component].value(field, nlohmann::json());
}

}  // namespace e2e
