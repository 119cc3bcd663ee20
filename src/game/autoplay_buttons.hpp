#pragma once

#include <string>
#include <vector>

namespace platform {
class Assets;
template <class S>
class StructFields;
}  // namespace platform

namespace game {

// The buttons the game's own player presses between runs, by object path, as the scenes and the
// platform's screens name them: the file `autoplay.json` of the assets folder, so that the player knows
// no scene of its own and a scene that moves a button says so beside it.
//
//   cover, coverClose   while the object `cover` is shown (an advertisement), only `coverClose` is
//                       pressed, once it is there
//   always              pressed whenever one is shown, first to last (Resume, "play without")
//   playing             while runs are still to be played (Play again, Play)
//   leaving             once they are played, on the way out (the quit question's Yes, Menu, Quit)
struct AutoplayButtons {
    static constexpr const char* kFile = "autoplay.json";

    std::string cover;
    std::string coverClose;
    std::vector<std::string> always;
    std::vector<std::string> playing;
    std::vector<std::string> leaving;

    static void Describe(platform::StructFields<AutoplayButtons>& s);
    // Throws LoadError naming the file when it is missing or holds something else.
    static AutoplayButtons Load(platform::Assets& assets);
};

}  // namespace game
