#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/core/vec3.hpp"

#include <cmath>
#include <numbers>

namespace platform {

// Angles are kept in degrees (transforms, files, traces) and turned into radians only for the maths.
constexpr float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
constexpr float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// `v` turned counter-clockwise by `degrees` about the origin.
inline Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = Radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// `p` turned counter-clockwise by `degrees` about the z axis.
inline Vec3 Rotate(Vec3 p, float degrees) {
    const Vec2 turned = Rotate(Vec2{p.x, p.y}, degrees);
    return {turned.x, turned.y, p.z};
}

// From `a` at t = 0 to `b` at t = 1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
// Each axis at its own fraction, as anchors place a rectangle's corners.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)}; }
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace platform
