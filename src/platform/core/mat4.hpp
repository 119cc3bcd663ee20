#pragma once

#include "platform/core/vec3.hpp"

#include <array>

namespace platform {

// Column-major 4x4 matrix: m[column][row], points are column vectors (M x p).
struct Mat4 {
    std::array<std::array<float, 4>, 4> m{};

    static constexpr Mat4 Identity() {
        Mat4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
        return r;
    }
    static constexpr Mat4 Scale(float x, float y, float z) {
        Mat4 r = Identity();
        r.m[0][0] = x;
        r.m[1][1] = y;
        r.m[2][2] = z;
        return r;
    }
    static constexpr Mat4 Translation(float x, float y, float z) {
        Mat4 r = Identity();
        r.m[3][0] = x;
        r.m[3][1] = y;
        r.m[3][2] = z;
        return r;
    }
    // Maps [left,right] x [bottom,top] x [near,far] to the clip cube [-1,1]^3.
    static constexpr Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Mat4 r = Identity();
        r.m[0][0] = 2 / (right - left);
        r.m[1][1] = 2 / (top - bottom);
        r.m[2][2] = -2 / (zFar - zNear);
        r.m[3][0] = -(right + left) / (right - left);
        r.m[3][1] = -(top + bottom) / (top - bottom);
        r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
        return r;
    }

    constexpr Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
                r.m[c][row] = s;
            }
        return r;
    }
    constexpr Vec3 TransformPoint(Vec3 p) const {
        float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
        float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
        return {x, y, z};
    }
    // A turn of `degrees` counter-clockwise about the z axis.
    static Mat4 RotationZ(float degrees);
    // Inverse of an affine matrix with no perspective row, which is all the cameras use.
    Mat4 InverseAffine() const;
    constexpr bool operator==(const Mat4&) const = default;
};

}  // namespace platform
