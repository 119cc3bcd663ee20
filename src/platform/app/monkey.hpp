#pragma once

#include "platform/core/random.hpp"
#include "platform/core/vec2.hpp"
#include "platform/input/input_feeder.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class Input;
class World;

// Random input for robustness runs: taps on the widgets on screen and anywhere else, drags, keys
// ("Back" most of all) and the application leaving for the background and coming back, all drawn
// from one seed, so that a run that goes wrong can be played again. It feeds Input as a window's
// events would, so everything it does goes through the same path as a player's fingers.
//
// It outlives the worlds it plays in: when the game quits, the runner starts it again and the monkey
// goes on in the new world where it left off, its random sequence and its counts included.
//
// Every `reportEvery` frames it logs the frames it has played with the process's resident memory and
// the frames it spent in each scene ("Monkey: 10000 frames: resident 84.2 MB, peak 90.1 MB; by
// scene 0: 6200, 1: 3800"); Report() logs the same at any time (at most once a frame).
class Monkey : public InputFeeder {
public:
    struct Counts {
        std::uint64_t frames = 0;
        std::uint64_t widgetTaps = 0;
        std::uint64_t screenTaps = 0;
        std::uint64_t drags = 0;
        std::uint64_t keys = 0;
        std::uint64_t backgrounds = 0;
        std::map<int, std::uint64_t> framesByScene;  // by build index
    };

    static constexpr std::uint64_t kReportEvery = 10000;

    explicit Monkey(std::uint64_t seed, std::uint64_t reportEvery = kReportEvery);
    ~Monkey() override;
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Joins the world's Input (creating it if there is none yet) as a feeder, leaving the world it
    // played in before; Detach leaves it. Detach before the world goes.
    void Attach(World& world);
    void Detach();

    void Feed(Input& input) override;

    const Counts& Played() const { return counts; }
    void Report();

private:
    void StartSomething(Input& input);
    void TapWidget(Input& input);
    void TapAnywhere(Input& input);
    void StartDrag(Input& input);
    void ContinueDrag(Input& input);
    void PressKey(Input& input);
    void GoToBackground(Input& input);
    Vec2 RandomPoint();
    std::vector<Vec2> WidgetCentres() const;

    World* world = nullptr;
    Input* input = nullptr;
    Random random;
    std::uint64_t reportEvery;
    Counts counts;
    std::uint64_t reportedAt = 0;  // the frame of the last report
    int dragFramesLeft = 0;
    Vec2 finger;
    int backgroundFramesLeft = 0;
};

}  // namespace platform
