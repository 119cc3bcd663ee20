#pragma once

#include "game/autoplay_buttons.hpp"
#include "platform/app/app_options.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"
#include "platform/input/input_feeder.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
class Input;
class World;
}  // namespace platform

namespace game {

class Player;

// The game playing itself, for demonstrations and long unattended runs. It looks at the screen as a
// player does (the character, the obstacles coming at it, the buttons shown) and answers with the
// pointer alone, through the same Input as a finger: in a run it drags the character clear of the
// obstacles, no faster than a quick finger, and now and then it overlooks one, so that runs last a
// while and still end; between runs it presses Play, "play without" signing in, the close button
// of an advertisement and Play again. After the runs it was asked for it goes back to the menu and
// quits there. Which objects those buttons are it is given (AutoplayButtons), not told by its own code.
//
// It logs each run's end ("Autoplay: run 3 over: score 41 in 37.2 s") and, every 100 runs and after
// the last one, the process's resident memory ("Autoplay: 100 runs: resident 84.2 MB, peak 90.1 MB").
class Autoplay : public platform::Service, public platform::InputFeeder {
public:
    // The finger's speed, in world units a second, and the chance that it overlooks an obstacle.
    static constexpr float kFingerSpeed = 14;
    static constexpr float kOverlookChance = 0.45f;
    // Seconds between two taps on buttons, so that a button that has not reacted yet is tapped
    // again, but not at once.
    static constexpr double kTapPause = 0.5;
    static constexpr std::uint64_t kMemoryEvery = 100;

    // Adds one to the world (GameSetup::autoplay), pressing the buttons that the world's assets folder
    // names (AutoplayButtons::Load); throws LoadError when that file is unusable.
    static void Join(platform::World& world, const platform::AutoplayRequest& request);

    Autoplay(platform::World& world, const platform::AutoplayRequest& request, AutoplayButtons buttons);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Feed(platform::Input& input) override;

    std::uint64_t RunsOver() const { return runsOver; }

private:
    struct Sighting {
        platform::Ref<platform::GameObject> obstacle;
        bool overlooked;
    };

    bool Playing(const Player* player) const;
    void CountRunEnd(Player* player);
    void Drag(platform::Input& input, Player& player);
    void PutFingerDown(platform::Input& input, Player& player);
    void LiftFinger(platform::Input& input);
    float Target(const Player& player);
    void TapNextButton(platform::Input& input);
    bool Tap(platform::Input& input, std::string_view path);
    bool Finished() const { return request.runs && runsOver >= *request.runs; }

    platform::World& world;
    platform::Input& input;
    platform::AutoplayRequest request;
    AutoplayButtons buttons;
    platform::Random random;
    std::uint64_t runsOver = 0;
    platform::Ref<Player> lastDead;  // the character whose run was counted last
    std::vector<Sighting> sightings;
    bool fingerDown = false;
    float fingerY = 0;           // in the world
    platform::Vec2 fingerScreen;  // where it is on screen
    double nextTap = 0;
};

}  // namespace game
