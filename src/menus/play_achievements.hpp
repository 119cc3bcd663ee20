#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <set>
#include <string>

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Translation;

// The achievements that play unlocks: the first finished run, the first x2 multiplier and a score of
// `scoreMark` in one run. Each is reported to the game-services platform when it is earned, until the
// platform takes it (nobody signed in, it refuses); from then on the preference "achievementsUnlocked"
// remembers it on this device and it is never reported again, and a notice names it. The identifiers
// are the platform's, set with the essentials; the first such component is the one that listens.
class PlayAchievements : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<PlayAchievements>& t);

    static inline platform::Ref<PlayAchievements> instance;

    std::string firstRun;
    std::string doubleTier;
    std::string scoreReached;
    int scoreMark = 50;

    void OnCreate() override;
    void Update(float dt) override;

private:
    void Earn(const std::string& id, std::string Translation::*name);
    bool Remembered(const std::string& id);
    void Remember(const std::string& id);

    // Reports sent and not answered yet: a tier reached again meanwhile asks nothing more.
    std::set<std::string> asked;
};

}  // namespace game
