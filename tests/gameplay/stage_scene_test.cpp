// The stage scene as the game loads it: its wiring, its layouts and its tuning.
#include "gameplay/countdown.hpp"
#include "gameplay/lane_mover.hpp"
#include "gameplay/obstacle.hpp"
#include "gameplay/player.hpp"
#include "gameplay/spawner.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/json_template.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace game {
namespace stage_scene_test {
namespace {

using testsupport::GameWorld;

constexpr int kStage = 1;

Player& PlayerOf(GameWorld& game) {
    Player* player = Player::Find(game.world());
    if (!player) throw std::runtime_error("no character in the stage");
    return *player;
}

TEST(StageScene, TheCountdownCountsThreeTwoOneGoAndReleasesTheRunAtThreeSeconds) {
    GameWorld game;
    game.LoadScene(kStage);
    auto& text = *game.Get("Canvas/Countdown").GetComponent<platform::Text>();
    std::vector<std::pair<float, const char*>> shown = {{0.4f, "3"}, {1.2f, "2"}, {2.0f, "1"}, {2.8f, "GO!"}};
    float at = 0;
    for (auto [time, expected] : shown) {
        game.StepSeconds(time - at);
        at = time;
        EXPECT_EQ(text.text, expected) << "at " << time << " s";
        EXPECT_FALSE(PlayerOf(game).isDone);
    }
    game.StepSeconds(0.25f);
    EXPECT_TRUE(PlayerOf(game).isDone);
    ASSERT_TRUE(Countdown::instance);
    EXPECT_TRUE(Countdown::instance->isDone);
    EXPECT_FALSE(text.gameObject().activeInHierarchy());
}

// The buttons move the character one lane (the increment), the Up and Down keys press them, and every
// press shakes the camera and leaves a puff.
TEST(StageScene, TheKeysAndTheButtonsMoveTheCharacterOneLane) {
    GameWorld game;
    game.LoadScene(kStage);
    game.StepSeconds(3.2f);
    Player& player = PlayerOf(game);
    const float start = player.transform().position().y;
    auto* shake = game.Get("Main Camera").GetComponent<platform::Animator>();

    game.input().KeyDown("Up");
    game.Step();
    game.input().KeyUp("Up");
    game.Step();
    EXPECT_EQ(shake->CurrentStateName(), "Shake");
    EXPECT_NE(game.world().Find("MovePuff"), nullptr);
    game.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(player.transform().position().y, start + player.increment);

    game.Press("Canvas/Controls/Down");
    game.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(player.transform().position().y, start);
    for (int lane = 1; lane <= 4; ++lane) {
        game.Press("Canvas/Controls/Down");
        game.StepSeconds(0.5f);
    }
    // Three lanes down is the edge of the field, where the last press is refused.
    EXPECT_FLOAT_EQ(player.transform().position().y, StayInside::kMinY);
}

// The character's half height plus a little room.
constexpr float kClearance = 0.5f;

struct Blocked {
    float low, high;
};

// The heights each layout of the spawner blocks for the character, from the obstacles it really makes.
std::vector<std::vector<Blocked>> LayoutBlocks(GameWorld& game) {
    game.LoadScene(kStage);
    game.Step();
    auto& spawner = *game.Get("Spawner").GetComponent<Spawner>();
    std::vector<platform::TemplateRef> layouts = spawner.obstacleTemplate;
    std::vector<std::vector<Blocked>> blocks;
    for (const auto& layout : layouts) {
        game.LoadEmptyScene();
        game.world().Instantiate(*layout, {7, 0, 0}, 0);
        game.Step(2);
        std::vector<Blocked> blocked;
        for (auto& o : game.world().Objects()) {
            if (!o->GetComponent<Obstacle>()) continue;
            auto* box = o->GetComponent<platform::BoxCollider2D>();
            float y = o->transform.position().y + box->offset.y, half = box->size.y * o->transform.lossyScale().y / 2;
            blocked.push_back({y - half - kClearance, y + half + kClearance});
        }
        blocks.push_back(blocked);
    }
    return blocks;
}

bool IsBlocked(const std::vector<Blocked>& blocked, float y) {
    return std::any_of(blocked.begin(), blocked.end(), [y](const Blocked& b) { return y > b.low && y < b.high; });
}

// Waiting at one height is never safe for ever, and every layout leaves a way through.
TEST(StageScene, NoHeightIsSafeFromEveryLayoutAndEveryLayoutHasAGap) {
    GameWorld game;
    auto blocks = LayoutBlocks(game);
    ASSERT_GE(blocks.size(), 3u);
    const float step = 0.05f;
    for (float y = StayInside::kMinY; y <= StayInside::kMaxY; y += step) {
        bool somewhere = std::any_of(blocks.begin(), blocks.end(), [y](auto& b) { return IsBlocked(b, y); });
        EXPECT_TRUE(somewhere) << "the height " << y << " is safe from every layout";
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_FALSE(blocks[i].empty()) << "layout " << i << " makes no obstacle";
        int free = 0;
        for (float y = StayInside::kMinY; y <= StayInside::kMaxY; y += step) free += !IsBlocked(blocks[i], y);
        EXPECT_GT(free * step, 1.0f) << "layout " << i << " leaves no way through";
    }
}

// Standing still at the start height, the character is hit by some layouts but not by all of them.
TEST(StageScene, SomeLayoutsButNotAllHitTheStartHeight) {
    GameWorld game;
    auto blocks = LayoutBlocks(game);
    game.LoadScene(kStage);
    const float start = PlayerOf(game).transform().position().y;
    auto hits = std::count_if(blocks.begin(), blocks.end(), [start](auto& b) { return IsBlocked(b, start); });
    EXPECT_GE(hits, 2);
    EXPECT_LT(static_cast<std::size_t>(hits), blocks.size());
}

// Layouts of different speeds close in on each other: obstacles on top of one another are never even
// paired, while the character still meets them.
TEST(StageScene, ObstaclesThatBunchUpAreNeverPairedButTheCharacterStillMeetsThem) {
    GameWorld game;
    game.LoadScene(kStage);
    game.Step();
    game.world().Find("Spawner")->SetActive(false);
    auto& assets = game.assets();
    const float playerY = PlayerOf(game).transform().position().y;
    for (const char* kind : {"spike", "storm", "thorns"})
        for (int i = 0; i < 3; ++i)
            game.world().Instantiate(*assets.Load<platform::JsonTemplate>(std::string("templates/obstacle_") + kind + ".json"),
                                     {3 + 0.1f * static_cast<float>(i), playerY + 4, 0}, 0);
    game.Step();
    auto& physics = *game.world().FindService<platform::PhysicsWorld>();
    EXPECT_EQ(physics.CandidateCount(), 0u);

    // A weak reference: the hit obstacle is removed, and freed, at the end of the frame.
    platform::Ref<platform::GameObject> spike = &game.world().Instantiate(
        *assets.Load<platform::JsonTemplate>("templates/obstacle_spike.json"), PlayerOf(game).transform().position(), 0);
    const int health = PlayerOf(game).health;
    game.Step();
    EXPECT_EQ(PlayerOf(game).health, health - 1) << "the character still meets an obstacle";
    EXPECT_FALSE(spike) << "the obstacle that hit is gone";
}

}  // namespace
}  // namespace stage_scene_test
}  // namespace game
