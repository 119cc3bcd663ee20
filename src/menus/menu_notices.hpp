#pragma once

#include "platform/core/component.hpp"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// What the menu tells the player in a notice: who is signed in once a sign-in completes, the extra
// life a watched video earned, that a video closed early earns nothing, and that the leaderboard and
// the achievements need a signed-in player (their buttons call the two handlers beside the platform's
// screens, which show nothing then).
class MenuNotices : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<MenuNotices>& t);

    // Whether a player was signed in at the last frame.
    bool signedIn = false;
    // Whether the video on screen has earned its reward.
    bool rewarded = false;

    void LeaderboardPressed();
    void AchievementsPressed();

    void Start() override;
    void Update(float dt) override;

private:
    void OnRewarded();
    void OnVideoClosed();
};

}  // namespace game
