/*
 * Checks two things a SpriteRenderer derives from its sprite and transform: the world-space box
 * from bounds(), and the quad that CollectWorld puts into a WorldBatch. The box cases run one
 * parent and child pair through a table of transforms, while the quad test changes a single
 * renderer step by step and collects again after each change.
 */
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_batch.hpp"
#include "recording_backend.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace sprite_renderer_test {
namespace {

struct BoundsCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Vec3 parentScale;
    Vec3 position;
    float rotation;
    Vec3 scale;
    Vec3 center;
    Vec3 size;
};

class SpriteBounds : public ::testing::TestWithParam<BoundsCase> {};

// A 200x100-pixel sprite is 2 x 1 world units at scale 1.
TEST_P(SpriteBounds, FollowTheTransform) {
    const BoundsCase& c = GetParam();
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.transform.localScale = c.parentScale;
    GameObject& object = world.CreateObject("Sprite");
    object.transform.SetParent(&parent.transform, false);
    object.transform.localPosition = c.position;
    object.transform.localRotation = c.rotation;
    object.transform.localScale = c.scale;
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprite::FromBytes(testing::SolidSvg(200, 100), "sprites/wide.svg");

    Bounds b = renderer.bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(b.size.y, c.size.y, 1e-4f);
}

// The box is upright and its size never negative: a 2 x 1 sprite turned by 90 degrees gives 1 x 2,
// and a scale of -2 gives a width of 4. A parent scale of 2 also moves the centre, taking local x
// = 1 to world x = 2.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpriteBounds,
    ::testing::Values(BoundsCase{"plain", {1, 1, 1}, {3, -2, 0}, 0, {1, 1, 1}, {3, -2, 0}, {2, 1, 0}},
                      BoundsCase{"scaled", {1, 1, 1}, {0, 0, 0}, 0, {3, 0.5f, 1}, {0, 0, 0}, {6, 0.5f, 0}},
                      BoundsCase{"negativeScale", {1, 1, 1}, {1, 1, 0}, 0, {-2, 1, 1}, {1, 1, 0}, {4, 1, 0}},
                      BoundsCase{"quarterTurn", {1, 1, 1}, {0, 0, 0}, 90, {1, 1, 1}, {0, 0, 0}, {1, 2, 0}},
                      BoundsCase{"parentScale", {2, 2, 1}, {1, 0, 0}, 0, {1, 1, 1}, {2, 0, 0}, {4, 2, 0}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST(SpriteRendererQuad, FlipSwapsTheTextureAndColourCarriesAlpha) {
    World world;
    GameObject& object = world.CreateObject("Sprite");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprite::FromBytes(testing::SolidSvg(100, 100), "sprites/a.svg");
    renderer.color = {1, 0.5f, 0.25f, 0.5f};
    WorldBatch batch;
    renderer.CollectWorld(batch);
    ASSERT_EQ(batch.Quads().size(), 1u);
    EXPECT_EQ(batch.Quads()[0].uv.u0, 0);
    EXPECT_EQ(batch.Quads()[0].colors[2], renderer.color);

    renderer.flipX = true;
    batch.Clear();
    renderer.CollectWorld(batch);
    // Flipping swaps the two u coordinates, 0 to 1 and 1 to 0.
    EXPECT_EQ(batch.Quads()[0].uv.u0, 1);
    EXPECT_EQ(batch.Quads()[0].uv.u1, 0);

    renderer.sprite.reset();
    // The batch still holds the flipped quad; without this the check for an empty batch could not
    // pass.
    batch.Clear();
    renderer.CollectWorld(batch);
    EXPECT_TRUE(batch.Quads().empty());
}

}  // namespace
}  // namespace sprite_renderer_test
}  // namespace platform
