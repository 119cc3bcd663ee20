#include "flow/flip_camera.hpp"

#include "platform/core/mat4.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/store/preference_store.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace flip_camera_test {
namespace {

using platform::Camera;
using platform::Mat4;
using platform::Vec3;
using testsupport::GameWorld;

// A camera away from the origin carrying FlipCamera, started with the given stored orientation.
struct FlipFixture {
    explicit FlipFixture(const char* orientation) {
        if (orientation) game.store().SetString("orientation", orientation);
        game.LoadEmptyScene();
        game.Spawn({{"name", "Main Camera"},
                    {"tag", "MainCamera"},
                    {"position", {3, 1, -10}},
                    {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}, {{"type", "FlipCamera"}}}}});
        camera = Camera::main(game.world());
        normal = camera->projectionMatrix();
        game.Step();
    }
    // Where a world point lands in clip space.
    Vec3 Clip(Vec3 world) const {
        return (camera->projectionMatrix() * camera->worldToCameraMatrix()).TransformPoint(world);
    }
    GameWorld game;
    Camera* camera = nullptr;
    Mat4 normal;
};

TEST(FlipCameraTest, OnlyRightToLeftExactlyMirrorsTheView) {
    struct Case {
        const char* orientation;
        bool mirrored;
    };
    for (Case c : {Case{"RightToLeft", true}, Case{"LeftToRight", false}, Case{nullptr, false}, Case{"", false},
                   Case{"righttoleft", false}, Case{"RightToLeft ", false}}) {
        SCOPED_TRACE(c.orientation ? std::string("\"") + c.orientation + "\"" : "nothing stored");
        FlipFixture f(c.orientation);
        EXPECT_EQ(f.camera->HasCustomProjection(), c.mirrored);
        EXPECT_EQ(f.camera->projectionMatrix(), c.mirrored ? f.normal * Mat4::Scale(-1, 1, 1) : f.normal);
    }
}

TEST(FlipCameraTest, TheMirrorTurnsAboutTheCamerasCentreAndLeavesTheWorldAlone) {
    FlipFixture plain("LeftToRight");
    FlipFixture flipped("RightToLeft");
    for (Vec3 p : {Vec3{3, 1, 0}, Vec3{4.5f, 3, 0}, Vec3{0, -2, 0}}) {
        Vec3 a = plain.Clip(p), b = flipped.Clip(p);
        EXPECT_NEAR(b.x, -a.x, 1e-5f);
        EXPECT_NEAR(b.y, a.y, 1e-5f);
    }
    EXPECT_NEAR(flipped.Clip({3, 1, 0}).x, 0, 1e-5f);  // the camera's centre stays put
    EXPECT_EQ(flipped.camera->transform().position(), (Vec3{3, 1, -10}));
}

TEST(FlipCameraTest, ASceneWithoutACameraIsLeftAlone) {
    GameWorld game;
    game.store().SetString("orientation", "RightToLeft");
    game.LoadEmptyScene();
    auto& flip = *game.Spawn({{"name", "Flip"}, {"components", {{{"type", "FlipCamera"}}}}}).GetComponent<game::FlipCamera>();
    game.Step(2);
    EXPECT_TRUE(flip.HasStarted());
    EXPECT_EQ(Camera::main(game.world()), nullptr);
}

// What the stage's camera shows once the fade-in is over; the interface is not mirrored.
platform::PixelBuffer StagePicture(const char* orientation) {
    GameWorld game({.seed = 1, .dt = 1.0f / 60.0f, .language = "en", .display = true});
    game.store().SetString("orientation", orientation);
    game.LoadScene(1);
    game.StepSeconds(0.6f);
    return game.Snapshot(true);
}

bool Near(const std::uint8_t* p, const std::uint8_t* q) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - q[k]) > 24) return false;
    return true;
}

// Pixels of `a` unlike the pixel of `b` at the same or at the mirrored place. Edges of a mirrored
// sprite may be rasterised a pixel apart, so a neighbour in the row also counts as alike.
int Differences(const platform::PixelBuffer& a, const platform::PixelBuffer& b, bool mirrored) {
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const int at = mirrored ? a.width - 1 - x : x;
            bool alike = false;
            for (int dx = -1; dx <= 1 && !alike; ++dx)
                if (at + dx >= 0 && at + dx < b.width) alike = Near(a.At(x, y), b.At(at + dx, y));
            differ += !alike;
        }
    return differ;
}

TEST(FlipCameraTest, TheRightToLeftStageIsTheMirrorPictureOfTheLeftToRightOne) {
    platform::PixelBuffer left = StagePicture("LeftToRight");
    platform::PixelBuffer right = StagePicture("RightToLeft");
    ASSERT_FALSE(left.Empty());
    ASSERT_EQ(left.width, right.width);
    ASSERT_EQ(left.height, right.height);
    const int pixels = left.width * left.height;
    const int unmirrored = Differences(left, right, false);
    const int mirrored = Differences(left, right, true);
    // The stage is not symmetric by itself, so a missing mirror shows.
    EXPECT_GT(Differences(left, left, true), pixels / 20);
    EXPECT_GT(unmirrored, pixels / 20);
    // Sprites standing between pixels are rasterised a little differently when mirrored: their
    // outlines may differ, nothing more.
    EXPECT_LT(mirrored, pixels / 100);
    EXPECT_LT(mirrored * 20, unmirrored) << mirrored << " of " << pixels << " pixels differ from the mirror";
}

}  // namespace
}  // namespace flip_camera_test
