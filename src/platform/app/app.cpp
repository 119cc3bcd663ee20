#include "platform/app/app.hpp"

#include "platform/app/build_world.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/frame_pacer.hpp"
#include "platform/app/platform_types.hpp"
#include "platform/app/program_location.hpp"
#include "platform/app/trace_writer.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"
#include "platform/device/device.hpp"
#include "platform/device/huge_page_heap.hpp"
#include "platform/host/app_host.hpp"
#include "platform/app/monkey.hpp"
#include "platform/input/script_player.hpp"
#include "platform/render/renderer.hpp"
#include "platform/sdl/sdl_app_host.hpp"
#if defined(__EMSCRIPTEN__)
#include "platform/browser/browser_app_host.hpp"
#endif
#include "platform/sound/audio_device.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A problem with what the user asked for: one line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr double kLongestWindowedFrame = 0.1;
// More than a windowed start-up's large blocks on the main thread (the backgrounds' textures alone are
// 18 MB); only what is touched becomes resident.
constexpr std::size_t kHugePageReserve = std::size_t{64} << 20;

// An output file asked for on the command line that could not be written: the run has failed.
std::runtime_error CannotWrite(const std::string& flag, const std::string& file, const std::string& why) {
    return std::runtime_error(flag + " " + file + ": cannot write this file" + (why.empty() ? "" : ": " + why));
}

// An installed game reads the assets installed beside it, wherever the package put both; a game run
// from its build folder finds none there and reads the source tree's.
fs::path DefaultAssetsFolder(const GameSetup& game, const std::string& startedAs) {
    const fs::path executable = ProgramLocation::Running(startedAs);
    if (!executable.empty() && !game.installedAssetsDir.empty()) {
        fs::path installed = (executable.parent_path() / game.installedAssetsDir).lexically_normal();
        std::error_code ec;
        if (fs::is_directory(installed, ec)) return installed;
    }
    return game.defaultAssetsDir;
}

class Runner {
public:
    Runner(const AppOptions& options, const GameSetup& game) : options(options), game(game) {}
    ~Runner() {
        if (monkey) monkey->Detach();
        // The world goes first: its objects and services may still use the window.
        world.reset();
        host.reset();
    }

    int Run();

private:
    int Fail(const std::exception& e);
    bool PlayFrame();
    void Finish();
    void OpenLog();
    void OpenDefaultLog(const fs::path& dataFolder);
    void SayHowLongItRuns() const;
    fs::path ChooseDataFolder();
    void BuildWorld();
    void AddAutomaticPlayer();
    void StartAgain();
    void LoadFirstScene();
    std::uint64_t FramesPlayed() const { return framesBefore + world->time.frameCount; }
    AppHost& OpenHost(World& built);
    int StartScene(const World& built) const;
    void Loop();
    float NextFrameTime(double& lastClock) const;
    bool Finished(bool ignoreQuit = false) const;
    bool Captured(std::uint64_t frame) const;
    void CheckScript() const;
    void WriteTrace();
    void SaveScreenshots(bool lastFrame);
    void CheckLog() const;
    void CloseOutputs();

    // Copies: in a browser page the runner outlives the call that made it.
    const AppOptions options;
    const GameSetup game;
    Registry registry;
    std::unique_ptr<AppHost> host;
    std::unique_ptr<World> world;
    std::unique_ptr<TraceWriter> trace;
    const ScriptPlayer* script = nullptr;
    std::unique_ptr<Monkey> monkey;
    std::uint64_t framesBefore = 0;  // frames of the worlds that a monkey run started again
    Renderer* renderer = nullptr;
    Device* device = nullptr;
    int startScene = 0;
    bool defaultLogOpen = false;
    double lastClock = 0;
    std::unique_ptr<FramePacer> pacer;
    int status = kExitOk;
};

int Runner::Run() {
    try {
        OpenLog();
        SayHowLongItRuns();
        RegisterPlatformTypes(registry);
        if (game.registerTypes) game.registerTypes(registry);
        BuildWorld();
        AddAutomaticPlayer();
        LoadFirstScene();
        Loop();
        return status;
    } catch (const std::exception& e) {
        return Fail(e);
    }
}

int Runner::Fail(const std::exception& e) {
    if (dynamic_cast<const UsageError*>(&e)) {
        std::fprintf(stderr, "%s: %s\n", game.name.c_str(), e.what());
        return kExitBadUsage;
    }
    // A data file that cannot be used (LoadError names the file, the JSON path and what was
    // expected), a script event that cannot be played, an output file that cannot be written or
    // a window that cannot open: that one message, and the game stops.
    Log::Error(e.what());
    return kExitError;
}

// The game's own lines stay off the terminal unless asked for: they go to the log file, which is the
// one named on the command line or, without one, the data folder's.
void Runner::OpenLog() {
    Log::SetEchoInfo(options.verbose);
    if (!options.log.empty() && !Log::OpenFile(options.log))
        throw UsageError("--log " + options.log + ": cannot write this file");
}

// The data folder's log keeps the last run's lines. A folder that takes no file leaves the run
// without one: the log is for looking back, and the game plays on without it.
void Runner::OpenDefaultLog(const fs::path& dataFolder) {
    if (!options.log.empty() || defaultLogOpen) return;
    defaultLogOpen = Log::OpenFile((dataFolder / (game.name + ".log")).string());
}

void Runner::SayHowLongItRuns() const {
    if (options.headless && !options.frames)
        Log::Notice("running headless until the game quits (--frames N stops after N frames)");
}

fs::path Runner::ChooseDataFolder() {
    fs::path folder = options.dataDir.empty() ? fs::path(UserDataFolder(game.name)) : fs::path(options.dataDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        if (!options.dataDir.empty()) throw UsageError("--data-dir " + options.dataDir + ": cannot create this folder");
        throw std::runtime_error("cannot create the data folder " + folder.string());
    }
    return folder;
}

void Runner::BuildWorld() {
    WorldSettings settings;
    settings.types = &registry;
    settings.assetsDir = options.assetsDir.empty() ? DefaultAssetsFolder(game, options.startedAs) : fs::path(options.assetsDir);
    settings.dataDir = ChooseDataFolder();
    OpenDefaultLog(settings.dataDir);
    settings.seed = options.seed;
    settings.openHost = [this](World& built) -> AppHost& { return OpenHost(built); };
    settings.language = options.lang;
    settings.script = options.script;
    settings.offline = options.offline;
    settings.services = options.services;
    // A headless run mixes its sound on demand, frame by frame, so that it needs no sound card and a
    // clip ends in the same frame on every run.
    settings.audio = options.headless ? AudioOutput::Loopback : AudioOutput::System;
    world = platform::BuildWorld(settings);
    renderer = world->FindService<Renderer>();
    device = world->FindService<Device>();
    script = world->FindService<ScriptPlayer>();
}

// The game's own player or the monkey, which feed Input after the window's events.
void Runner::AddAutomaticPlayer() {
    if (options.monkey) {
        if (!monkey) monkey = std::make_unique<Monkey>(*options.monkey);
        monkey->Attach(*world);
    }
    if (!options.autoplay) return;
    if (!game.autoplay) throw UsageError("--autoplay: this game cannot play itself");
    game.autoplay(*world, AutoplayRequest{options.seed, options.runs});
}

// Everything the command line asks of the data is checked before the window opens.
AppHost& Runner::OpenHost(World& built) {
    startScene = StartScene(built);
    if (!options.trace.empty() && !trace) {
        trace = std::make_unique<TraceWriter>(registry, options.trace, options.traceOnly, options.traceObjects);
        if (!trace->IsOpen()) throw UsageError("--trace " + options.trace + ": cannot write this file");
    }
    HostSettings settings;
    settings.title = game.name;
    settings.headless = options.headless;
    settings.renderer = ChosenRenderer(options);
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
#if defined(__EMSCRIPTEN__)
    host = CreateBrowserAppHost(settings);
#else
    host = CreateSdlAppHost(settings);
#endif
    return *host;
}

int Runner::StartScene(const World& built) const {
    int index = options.scene.value_or(0);
    if (!built.scenes.Has(index)) {
        int count = built.scenes.SceneCountInBuild();
        throw UsageError("--scene " + std::to_string(index) + ": expected a build index from 0 to " +
                         std::to_string(count - 1));
    }
    return index;
}

// A frame's failure ends the run as one at start-up does; the host may call the frames from outside Run.
void Runner::Loop() {
    // The first frame of a window counts as one nominal frame, not the few microseconds since now.
    lastClock = host->Seconds() - kNominalFrameTime;
    // A window shows no more frames than its display does, whether or not presenting waits for it.
    pacer = std::make_unique<FramePacer>(host->RefreshPeriod());
    host->RunFrames(
        [this] {
            try {
                return PlayFrame();
            } catch (const std::exception& e) {
                status = Fail(e);
                return false;
            }
        },
        [this] {
            try {
                Finish();
            } catch (const std::exception& e) {
                status = Fail(e);
            }
        });
}

bool Runner::PlayFrame() {
    if (Finished()) return false;
    // Nobody sees a headless frame unless it is saved. A run that ends early (the game quits)
    // draws its last picture when it is saved.
    renderer->rasterise = !options.headless || Captured(world->time.frameCount + 1);
    world->Frame(NextFrameTime(lastClock));
    CheckScript();
    WriteTrace();
    SaveScreenshots(Finished());
    CheckLog();
    // In the background nothing was drawn, and a phone forbids showing anything.
    if (!world->Pause().InBackground()) renderer->EndFrame();
    if (monkey && device->QuitRequested() && !Finished(true)) StartAgain();
    const double wait = pacer->WaitAfterFrame(host->Seconds());
    if (!options.headless && wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    return true;
}

void Runner::Finish() {
    if (status != kExitOk) return;
    if (monkey) monkey->Report();
    CloseOutputs();
}

void Runner::CheckScript() const {
    if (script && !script->Failure().empty()) throw std::runtime_error(options.script + ": " + script->Failure());
}

void Runner::WriteTrace() {
    // Written here rather than by a hook, so that it follows every end-of-frame hook, also those
    // that services add on their own while the game runs.
    if (trace && !trace->Write(*world)) throw CannotWrite("--trace", options.trace, trace->Error());
}

// Only a log file asked for on the command line is an output the run must deliver.
void Runner::CheckLog() const {
    if (options.log.empty()) return;
    if (std::string why = Log::FileError(); !why.empty()) throw CannotWrite("--log", options.log, why);
}

void Runner::CloseOutputs() {
    if (trace && !trace->Close()) throw CannotWrite("--trace", options.trace, trace->Error());
    if (trace) Log::Notice("trace written to " + options.trace);
    std::string why;
    if (!Log::CloseFile(&why) && !options.log.empty()) throw CannotWrite("--log", options.log, why);
}

float Runner::NextFrameTime(double& lastClock) const {
    if (options.dt) return *options.dt;
    if (options.headless) return kNominalFrameTime;
    double now = host->Seconds();
    // Frames in the background are nominal ones, not the time spent waiting for events, so that the
    // frame in which the application comes back, which may step at once, does not jump.
    if (world->Pause().InBackground()) {
        lastClock = now;
        return kNominalFrameTime;
    }
    double elapsed = std::clamp(now - lastClock, 0.0, kLongestWindowedFrame);
    lastClock = now;
    return static_cast<float>(elapsed);
}

bool Runner::Finished(bool ignoreQuit) const {
    if (options.frames && FramesPlayed() >= *options.frames) return true;
    return host->CloseRequested() || (!ignoreQuit && device->QuitRequested());
}

// A monkey that made the game quit plays on: the game starts again on the same data, as a player
// opens it again, and the frames go on counting.
void Runner::StartAgain() {
    Log::Info("Monkey: the game quit after " + std::to_string(FramesPlayed()) + " frames; starting it again");
    framesBefore = FramesPlayed();
    monkey->Detach();
    world.reset();
    host.reset();
    BuildWorld();
    AddAutomaticPlayer();
    LoadFirstScene();
}

// A window's renderer is made by its first frame: the pictures that frame draws are decoded on other
// threads meanwhile.
void Runner::LoadFirstScene() {
    world->scenes.LoadSceneNow(startScene);
    if (!options.headless) renderer->DecodeAhead();
}

bool Runner::Captured(std::uint64_t frame) const {
    const bool last = options.frames && framesBefore + frame == *options.frames;
    return std::any_of(options.screenshots.begin(), options.screenshots.end(),
                       [&](const ScreenshotRequest& shot) { return shot.frame ? *shot.frame == frame : last; });
}

void Runner::SaveScreenshots(bool lastFrame) {
    const std::uint64_t frame = world->time.frameCount;
    for (const ScreenshotRequest& shot : options.screenshots) {
        bool due = shot.frame ? *shot.frame == frame : lastFrame;
        std::string why;
        if (!due) continue;
        if (!renderer->SaveScreenshot(shot.file, &why)) throw CannotWrite("--screenshot", shot.file, why);
        Log::Notice("screenshot saved to " + shot.file);
    }
}

}  // namespace

int RunApp(const AppOptions& options, const GameSetup& game) {
    // On the heap: a browser host returns from Run without unwinding this frame, and the runner
    // plays on from the page's animation frames for as long as the page is open.
    auto runner = std::make_unique<Runner>(options, game);
    return runner->Run();
}

int RunApp(int argc, char** argv, const GameSetup& game) {
    // Before the blocks of a start-up are allocated: the pictures, the window and the GL driver's textures.
    HugePageHeap::Prepare(kHugePageReserve);
    CommandLine line = CommandLine::Parse(argc, argv);
    if (argc > 0) line.options.startedAs = argv[0];
    switch (line.outcome) {
        case CommandLine::Outcome::Help:
            std::fputs(CommandLine::Usage(argc > 0 ? fs::path(argv[0]).filename().string() : game.name).c_str(),
                       stdout);
            return kExitOk;
        case CommandLine::Outcome::Refused:
            std::fprintf(stderr, "%s: %s\n", game.name.c_str(), line.message.c_str());
            return kExitBadUsage;
        case CommandLine::Outcome::Run:
            break;
    }
    return RunApp(line.options, game);
}

}  // namespace platform
