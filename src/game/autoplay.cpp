#include "game/autoplay.hpp"

#include "gameplay/dodge_planner.hpp"
#include "gameplay/player.hpp"
#include "gameplay/score.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/device/process_memory.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widget_locator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr int kFinger = 0;
// Mixed into the run's seed so that the player's own choices do not follow the game's random source.
constexpr std::uint64_t kOwnSeed = 0x5eed'a070'91a7ULL;

}  // namespace

void Autoplay::Join(platform::World& world, const platform::AutoplayRequest& request) {
    platform::Assets* assets = world.FindService<platform::Assets>();
    if (!assets) throw std::runtime_error("Autoplay: the world has no assets folder to read " + std::string(AutoplayButtons::kFile));
    world.AddService<Autoplay>(world, request, AutoplayButtons::Load(*assets));
}

Autoplay::Autoplay(platform::World& world, const platform::AutoplayRequest& request, AutoplayButtons buttons)
    : world(world),
      input(world.GetOrAddService<platform::Input>()),
      request(request),
      buttons(std::move(buttons)),
      random(request.seed ^ kOwnSeed) {
    input.AddFeeder(*this, platform::FramePhase::Script);
    platform::Log::Info(request.runs ? "Autoplay: " + std::to_string(*request.runs) + " runs, then quit" : "Autoplay: on");
}

Autoplay::~Autoplay() { input.RemoveFeeder(*this); }

void Autoplay::Feed(platform::Input& into) {
    Player* player = Player::Find(world);
    CountRunEnd(player);
    if (Playing(player)) return Drag(into, *player);
    if (fingerDown) return LiftFinger(into);
    if (world.time.runTime >= nextTap) TapNextButton(into);
}

// A run in which the finger has work to do: released by the countdown, not lost, not paused.
bool Autoplay::Playing(const Player* player) const {
    return player && player->isDone && !player->isDead && !world.Pause().Paused();
}

void Autoplay::CountRunEnd(Player* player) {
    if (!player || !player->isDead || lastDead == player) return;
    lastDead = player;
    ++runsOver;
    char line[96];
    const Score* score = Score::instance.get();
    std::snprintf(line, sizeof line, "Autoplay: run %llu over: score %d in %.1f s", static_cast<unsigned long long>(runsOver),
                  score ? score->score : 0, score ? score->totalTime : 0.0f);
    platform::Log::Info(line);
    if (runsOver % kMemoryEvery == 0)
        platform::Log::Info("Autoplay: " + std::to_string(runsOver) + " runs: " + platform::ProcessMemory::Read().Describe());
    if (Finished())
        platform::Log::Info("Autoplay: " + std::to_string(runsOver) + " runs played: " + platform::ProcessMemory::Read().Describe() +
                            "; back to the menu to quit");
}

void Autoplay::Drag(platform::Input& into, Player& player) {
    if (!fingerDown) return PutFingerDown(into, player);
    const float step = kFingerSpeed * world.time.unscaledDeltaTime;
    const float next = fingerY + std::clamp(Target(player) - fingerY, -step, step);
    if (next == fingerY) return;
    fingerY = next;
    platform::Camera* camera = platform::Camera::main(world);
    if (!camera) return;
    platform::Vec3 at = camera->WorldToScreenPoint({player.transform().position().x, fingerY, 0});
    fingerScreen = {fingerScreen.x, at.y};
    into.PointerMove(kFinger, fingerScreen);
}

// On the character's height, where no button lies: the finger keeps its distance from the character
// as it drags, so the character goes where the finger goes.
void Autoplay::PutFingerDown(platform::Input& into, Player& player) {
    platform::Camera* camera = platform::Camera::main(world);
    auto* ui = world.FindService<platform::UiSystem>();
    if (!camera || !ui) return;
    const platform::Vec3 at = player.transform().position();
    const platform::Vec3 screen = camera->WorldToScreenPoint(at);
    const float width = ui->ScreenSize().x;
    platform::Vec2 spot{screen.x, screen.y};
    for (int tenth = 1; tenth < 10 && ui->SelectableAt(spot); ++tenth) spot.x = std::fmod(screen.x + tenth * width / 10, width);
    fingerY = at.y;
    fingerScreen = spot;
    fingerDown = true;
    into.PointerDown(kFinger, spot);
}

void Autoplay::LiftFinger(platform::Input& into) {
    fingerDown = false;
    into.PointerUp(kFinger, fingerScreen);
    sightings.clear();
}

// Where to take the finger: clear of every obstacle it has seen, an overlooked one apart. Whether one
// is overlooked is settled once, when it first comes within sight.
float Autoplay::Target(const Player& player) {
    std::erase_if(sightings, [](const Sighting& s) { return !s.obstacle; });
    std::vector<DodgePlanner::Threat> threats = DodgePlanner::Threats(world, player);
    std::erase_if(threats, [&](const DodgePlanner::Threat& t) {
        auto seen = std::find_if(sightings.begin(), sightings.end(), [&](const Sighting& s) { return s.obstacle == t.obstacle; });
        if (seen == sightings.end()) {
            bool overlooked = random.Range(0.0f, 1.0f) < kOverlookChance;
            sightings.push_back({t.obstacle, overlooked});
            return overlooked;
        }
        return seen->overlooked;
    });
    return DodgePlanner::Choose(threats, fingerY, kFingerSpeed);
}

// What lies on top first: a covering screen, then the buttons always pressed, then those of the way on.
void Autoplay::TapNextButton(platform::Input& into) {
    if (world.Find(buttons.cover)) {
        Tap(into, buttons.coverClose);  // it shows only once the advertisement may be closed
        return;
    }
    for (const std::string& path : buttons.always)
        if (Tap(into, path)) return;
    for (const std::string& path : Finished() ? buttons.leaving : buttons.playing)
        if (Tap(into, path)) return;
}

// A tap in the middle of the button if it is on screen: down and up, which makes a click.
bool Autoplay::Tap(platform::Input& into, std::string_view path) {
    platform::GameObject* button = world.Find(path);
    std::optional<platform::Vec2> centre = button ? platform::WidgetScreenCenter(world, *button) : std::nullopt;
    if (!centre) return false;
    into.PointerDown(kFinger, *centre);
    into.PointerUp(kFinger, *centre);
    nextTap = world.time.runTime + kTapPause;
    return true;
}

}  // namespace game
