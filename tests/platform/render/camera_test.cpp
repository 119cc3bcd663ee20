#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace camera_test {
namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.random.Seed(1);
        Screen& screen = world.GetOrAddService<Screen>();
        screen.width = 540;
        screen.height = 960;
        object.tag = "MainCamera";
        object.transform.localPosition = {0, 0, -10};
    }
    World world;
    GameObject& object = world.CreateObject("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
};

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeightAndAspectFollowsTheScreen) {
    camera.orthographicSize = 4.8f;
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
    // The top-right corner of the screen sees (size * aspect, size).
    ExpectNear(camera.ScreenToWorldPoint({540, 960, 10}), {2.7f, 4.8f, 0});
    ExpectNear(camera.WorldToScreenPoint({0, -4.8f, 0}), {270, 0, 10});

    world.GetOrAddService<Screen>().width = 960;  // a landscape window
    EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
    ExpectNear(camera.WorldToScreenPoint({4.8f, 0, 0}), {960, 480, 10});
}

// A camera kept to 3:4 draws into the middle of a wider screen: its view and its screen points are those
// of that part, and a screen narrower than 3:4 is used whole.
TEST_F(CameraTest, AMaximumAspectKeepsTheViewportToTheMiddleOfAWiderScreen) {
    camera.orthographicSize = 8;
    camera.maxAspect = 0.75f;
    Screen& screen = world.GetOrAddService<Screen>();
    EXPECT_EQ(camera.Viewport(), (ScreenArea{{0, 0}, {540, 960}}));
    screen.width = 1280;
    screen.height = 720;
    EXPECT_EQ(camera.Viewport(), (ScreenArea{{370, 0}, {540, 720}}));
    EXPECT_FLOAT_EQ(camera.aspect(), 0.75f);
    EXPECT_FLOAT_EQ(camera.pixelWidth(), 540);
    // The viewport's edges see the view's edges: 6 units either side of the centre at this aspect.
    ExpectNear(camera.ScreenToWorldPoint({370, 0, 10}), {-6, -8, 0});
    ExpectNear(camera.ScreenToWorldPoint({910, 720, 10}), {6, 8, 0});
    ExpectNear(camera.WorldToScreenPoint({-2, 0, 0}), {370 + 540 * (4.0f / 12), 360, 10});
    // An odd leftover splits with the odd pixel on the right.
    screen.width = 1281;
    EXPECT_EQ(camera.Viewport(), (ScreenArea{{370, 0}, {540, 720}}));
}

struct RoundTripCase {
    const char* name;
    Vec3 cameraPosition;
    float cameraRotation;
    bool mirrored;
    Vec3 world;
    Vec3 expectedScreen;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
    const RoundTripCase& c = GetParam();
    camera.orthographicSize = 4.8f;  // 100 pixels a unit on a 960-pixel-high screen
    object.transform.localPosition = c.cameraPosition;
    object.transform.localRotation = c.cameraRotation;
    if (c.mirrored) camera.SetProjectionMatrix(camera.projectionMatrix() * Mat4::Scale(-1, 1, 1));

    Vec3 screen = camera.WorldToScreenPoint(c.world);
    ExpectNear(screen, c.expectedScreen, 0.01f);
    ExpectNear(camera.ScreenToWorldPoint(screen), c.world);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRoundTrip,
    ::testing::Values(RoundTripCase{"centre", {0, 0, -10}, 0, false, {0, 0, 0}, {270, 480, 10}},
                      RoundTripCase{"offset", {0, 0, -10}, 0, false, {1.5f, 2, 0}, {420, 680, 10}},
                      RoundTripCase{"movedCamera", {1, -1, -10}, 0, false, {1.5f, 2, 0}, {320, 780, 10}},
                      RoundTripCase{"depth", {0, 0, -10}, 0, false, {0.5f, 0.5f, 5}, {320, 530, 15}},
                      RoundTripCase{"turnedCamera", {0, 0, -10}, 90, false, {0, 1, 0}, {370, 480, 10}},
                      // Mirroring is about the camera's centre, not about world x = 0.
                      RoundTripCase{"mirrored", {0, 0, -10}, 0, true, {1.5f, 2, 0}, {120, 680, 10}},
                      RoundTripCase{"mirroredMovedCamera", {1, 0, -10}, 0, true, {1.5f, 2, 0}, {220, 680, 10}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ReplacedProjectionIsKeptApartFromTheView) {
    Mat4 original = camera.projectionMatrix();
    Mat4 mirrored = original * Mat4::Scale(-1, 1, 1);
    camera.SetProjectionMatrix(mirrored);
    object.transform.localPosition = {3, 2, -10};
    EXPECT_EQ(camera.projectionMatrix(), mirrored);  // moving the camera does not touch the projection
    EXPECT_EQ(camera.projectionMatrix().m[0][0], -original.m[0][0]);
    camera.ResetProjectionMatrix();
    EXPECT_EQ(camera.projectionMatrix(), original);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstShownOne) {
    GameObject& other = world.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    object.tag = "Untagged";
    EXPECT_EQ(Camera::main(world), &camera);  // first in creation order
    other.tag = "MainCamera";
    EXPECT_EQ(Camera::main(world), &second);
    other.SetActive(false);
    EXPECT_EQ(Camera::main(world), &camera);
    camera.enabled = false;
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
}  // namespace camera_test
}  // namespace platform
