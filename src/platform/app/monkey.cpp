#include "platform/app/monkey.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/process_memory.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Chances per frame, in thousandths, of starting each kind of event while nothing is under way. Taps
// on widgets come most often, so that the menus, the stage and the screens over them all get visited.
constexpr int kWidgetTap = 40;
constexpr int kScreenTap = 30;
constexpr int kDrag = 20;
constexpr int kKey = 10;
constexpr int kBackground = 2;

constexpr std::array kKeys = {"Back", "Back", "Back", "Up", "Down", "Left", "Right", "Space", "Return", "A"};

// The finger: the one pointer the monkey uses, as a single-finger player would.
constexpr int kFinger = 0;

}  // namespace

Monkey::Monkey(std::uint64_t seed, std::uint64_t reportEvery)
    : random(seed), reportEvery(std::max<std::uint64_t>(reportEvery, 1)) {}

Monkey::~Monkey() { Detach(); }

void Monkey::Attach(World& into) {
    Detach();
    world = &into;
    input = &into.GetOrAddService<Input>();
    input->AddFeeder(*this, FramePhase::Script);
    // A new start of the game: whatever the finger did in the world before is gone with it.
    dragFramesLeft = backgroundFramesLeft = 0;
}

void Monkey::Detach() {
    if (input) input->RemoveFeeder(*this);
    input = nullptr;
    world = nullptr;
}

void Monkey::Feed(Input& into) {
    ++counts.frames;
    ++counts.framesByScene[world->scenes.ActiveBuildIndex()];
    if (backgroundFramesLeft > 0) {
        if (--backgroundFramesLeft == 0) world->SetInBackground(false);
    } else if (dragFramesLeft > 0) {
        ContinueDrag(into);
    } else {
        StartSomething(into);
    }
    if (counts.frames % reportEvery == 0) Report();
}

void Monkey::StartSomething(Input& into) {
    int roll = random.Range(1000);
    if ((roll -= kWidgetTap) < 0) return TapWidget(into);
    if ((roll -= kScreenTap) < 0) return TapAnywhere(into);
    if ((roll -= kDrag) < 0) return StartDrag(into);
    if ((roll -= kKey) < 0) return PressKey(into);
    if ((roll -= kBackground) < 0) return GoToBackground(into);
}

// Down and up in the same frame: the pointer is Began in this frame and Ended in the next, a click.
void Monkey::TapWidget(Input& into) {
    std::vector<Vec2> centres = WidgetCentres();
    if (centres.empty()) return TapAnywhere(into);
    Vec2 at = centres[static_cast<std::size_t>(random.Range(static_cast<int>(centres.size())))];
    into.PointerDown(kFinger, at);
    into.PointerUp(kFinger, at);
    ++counts.widgetTaps;
}

void Monkey::TapAnywhere(Input& into) {
    Vec2 at = RandomPoint();
    into.PointerDown(kFinger, at);
    into.PointerUp(kFinger, at);
    ++counts.screenTaps;
}

void Monkey::StartDrag(Input& into) {
    finger = RandomPoint();
    dragFramesLeft = random.Range(5, 90);
    into.PointerDown(kFinger, finger);
    ++counts.drags;
}

// A wandering finger that now and then jumps, and lifts at the end; one drag in ten is cancelled
// instead, as a phone does when a call comes in.
void Monkey::ContinueDrag(Input& into) {
    Vec2 screen = RandomPoint();
    const float reach = std::max(screen.x, screen.y);
    if (random.Range(20) == 0) {
        finger = screen;
    } else {
        finger.x += random.Range(-0.03f, 0.03f) * reach;
        finger.y += random.Range(-0.05f, 0.05f) * reach;
    }
    if (--dragFramesLeft > 0) return into.PointerMove(kFinger, finger);
    if (random.Range(10) == 0) return into.PointerCancel(kFinger);
    into.PointerUp(kFinger, finger);
}

void Monkey::PressKey(Input& into) {
    const std::string key = kKeys[static_cast<std::size_t>(random.Range(static_cast<int>(kKeys.size())))];
    into.KeyDown(key);
    into.KeyUp(key);
    ++counts.keys;
}

// Off for a moment or for a few seconds; the world stands still meanwhile, and comes back on its own.
void Monkey::GoToBackground(Input&) {
    backgroundFramesLeft = random.Range(1, 240);
    world->SetInBackground(true);
    ++counts.backgrounds;
}

// Anywhere on the screen, its edges included, and now and then a little beyond them, where a
// finger sliding off a phone's glass ends.
Vec2 Monkey::RandomPoint() {
    Vec2 size = world->GetOrAddService<UiSystem>().ScreenSize();
    return {random.Range(-0.02f, 1.02f) * size.x, random.Range(-0.02f, 1.02f) * size.y};
}

std::vector<Vec2> Monkey::WidgetCentres() const {
    std::vector<Vec2> centres;
    const UiSystem* ui = world->FindService<UiSystem>();
    if (!ui) return centres;
    ui->VisitWidgets(
        [&](const WidgetPlacement& placed) {
            auto* selectable = placed.object ? placed.object->GetComponent<Selectable>() : nullptr;
            if (selectable && selectable->enabled) centres.push_back(placed.ScreenPoint(placed.rect.Center()));
        },
        false);
    return centres;
}

void Monkey::Report() {
    if (counts.frames == reportedAt) return;
    reportedAt = counts.frames;
    std::string scenes;
    for (auto [scene, frames] : counts.framesByScene)
        scenes += (scenes.empty() ? "; by scene " : ", ") + std::to_string(scene) + ": " + std::to_string(frames);
    Log::Info("Monkey: " + std::to_string(counts.frames) + " frames: " + ProcessMemory::Read().Describe() + scenes);
}

}  // namespace platform
