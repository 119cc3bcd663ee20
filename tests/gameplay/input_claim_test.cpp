// An overlay over the running stage that claims the pointer: neither the interface under it nor the
// character sees a touch.
#include "gameplay/player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_claimant.hpp"
#include "platform/ui/widget_locator.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace input_claim_test {
namespace {

using testsupport::GameWorld;

// Stands for a platform overlay (a sign-in sheet, an advertisement) shown over the whole screen.
class CoveringOverlay : public platform::InputClaimant {
public:
    platform::InputClaim ClaimInput(const platform::Input& input) override {
        if (shown && input.GetMouseButtonDown(0)) ++pressesSeen;
        return {shown, shown};
    }
    bool shown = false;
    int pressesSeen = 0;
};

class InputClaimOverStage : public ::testing::Test {
protected:
    InputClaimOverStage() {
        game.LoadScene(1);
        game.StepSeconds(4.5f);  // past the countdown: the character follows the finger
        player = Player::Find(game.world());
        game.input().AddClaimant(overlay, platform::ClaimLayer::PlatformOverlay);
    }
    ~InputClaimOverStage() override { game.input().RemoveClaimant(overlay); }

    float PlayerY() { return player->transform().position().y; }

    // A click on the up button, which moves the character one lane up.
    void PressUp() { game.Press("Canvas/Controls/Up"); }
    // A finger put down in the middle of the field and drawn 3 units' worth of screen upwards.
    void DragUp() {
        platform::Input& input = game.input();
        input.PointerDown(2, {270, 480});
        game.Step();
        for (int i = 1; i <= 10; ++i) {
            input.PointerMove(2, {270, 480.0f + 18.0f * static_cast<float>(i)});
            game.Step();
        }
        input.PointerUp(2, {270, 660});
        game.Step();
    }

    GameWorld game;
    Player* player = nullptr;
    CoveringOverlay overlay;
};

TEST_F(InputClaimOverStage, AClaimedPointerReachesNeitherAButtonUnderTheOverlayNorTheCharacter) {
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isDone);
    struct Gesture {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Gesture> gestures = {{"a click on the up button", [&] { PressUp(); }},
                                           {"a drag over the field", [&] { DragUp(); }}};
    for (const Gesture& g : gestures) {
        overlay.shown = true;
        const int seenBefore = overlay.pressesSeen;
        const float before = PlayerY();
        const platform::Vec2 targetBefore = player->targetPos;
        g.make();
        game.StepSeconds(0.5f);
        EXPECT_EQ(overlay.pressesSeen, seenBefore + 1) << g.name << ": the overlay has the press";
        EXPECT_FLOAT_EQ(PlayerY(), before) << g.name << " under the overlay moved the character";
        EXPECT_EQ(player->targetPos, targetBefore) << g.name;

        // The same gesture with the overlay gone reaches the game, so the check above can fail.
        overlay.shown = false;
        g.make();
        game.StepSeconds(0.5f);
        EXPECT_GT(PlayerY(), before + 1.0f) << g.name << " without the overlay";
        // Back to the middle lane for the next gesture.
        player->transform().SetPosition({player->transform().position().x, before, 0});
        player->targetPos = targetBefore;
        game.StepSeconds(0.5f);
    }
}

}  // namespace
}  // namespace input_claim_test
}  // namespace game
