#pragma once

#include <vector>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace game {

class Player;

// Where a finger should hold the character so that the obstacles coming at it pass by: what a player
// works out by looking at the field. It reads only what is on screen (the obstacles' boxes, where they
// are and how fast they come) and changes nothing.
class DodgePlanner {
public:
    // How far ahead it looks, in seconds, and how much room it leaves around an obstacle's box.
    static constexpr float kHorizon = 1.4f;
    static constexpr float kMargin = 0.3f;

    // An obstacle that will cross the character's column within the horizon.
    struct Threat {
        platform::GameObject* obstacle;
        float arrives, leaves;  // seconds until its box meets and leaves the character's column
        float low, high;        // heights the character's centre must keep out of meanwhile
    };

    static std::vector<Threat> Threats(const platform::World& world, const Player& player);

    // The height from which the threats do the least harm, preferring short moves, for a finger that
    // is at `from` and covers `fingerSpeed` units a second. A height behind an obstacle that is in the
    // character's column now cannot be reached.
    static float Choose(const std::vector<Threat>& threats, float from, float fingerSpeed);

    // The middle of the next obstacle to come, or `from` when none comes: a way to lose on purpose.
    static float Seek(const std::vector<Threat>& threats, float from);
};

}  // namespace game
