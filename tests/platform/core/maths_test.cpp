#include "platform/core/mat4.hpp"
#include "platform/core/maths.hpp"

#include <gtest/gtest.h>

namespace platform {
namespace maths_test {
namespace {

// The matrix and the direct turn are two forms of one rotation: cameras use the one, transforms the other.
TEST(MathsTest, RotationZAndRotateTurnPointsAlikeCounterClockwise) {
    struct Turn {
        float degrees;
        Vec3 expected;  // where (1, 0, 5) goes
    };
    const Turn turns[] = {{0, {1, 0, 5}}, {90, {0, 1, 5}}, {180, {-1, 0, 5}}, {-90, {0, -1, 5}}, {30, {0.8660254f, 0.5f, 5}}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.degrees);
        const Vec3 byMatrix = Mat4::RotationZ(turn.degrees).TransformPoint({1, 0, 5});
        const Vec3 direct = Rotate(Vec3{1, 0, 5}, turn.degrees);
        for (const Vec3& p : {byMatrix, direct}) {
            EXPECT_NEAR(p.x, turn.expected.x, 1e-6f);
            EXPECT_NEAR(p.y, turn.expected.y, 1e-6f);
            EXPECT_EQ(p.z, 5.0f);
        }
    }
    EXPECT_NEAR(Degrees(Radians(123.0f)), 123.0f, 1e-4f);
}

TEST(MathsTest, LerpGoesFromTheFirstAtZeroToTheSecondAtOne) {
    EXPECT_EQ(Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_EQ(Lerp(Vec2{0, 10}, Vec2{4, 20}, 0.5f), (Vec2{2, 15}));
    EXPECT_EQ(Lerp(Vec2{0, 0}, Vec2{10, 10}, Vec2{0.1f, 0.9f}), (Vec2{1, 9}));
    EXPECT_EQ(Lerp(Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 1.0f), (Color{1, 0.5f, 0.25f, 1}));
}

}  // namespace
}  // namespace maths_test
}  // namespace platform
