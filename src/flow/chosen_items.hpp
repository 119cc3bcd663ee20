#pragma once

#include <string>

namespace game {

// What the game manager copies at its start from the chooser of skin, trail and stage music that the
// menu places on its object named "SkinsManager": the object names of the three current choices, empty
// where nothing is chosen. The chooser offers it; the game manager needs to know no more of it.
class ChosenItems {
public:
    virtual ~ChosenItems() = default;

    virtual std::string ChosenSkinName() const = 0;
    virtual std::string ChosenTrailName() const = 0;
    virtual std::string ChosenMusicName() const = 0;
};

}  // namespace game
