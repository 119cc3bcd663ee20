/*
 * Builds a turn about the z axis and undoes affine transforms. Both start from the identity, so
 * the entries they leave alone already hold the right values for an affine matrix.
 */
#include "platform/core/mat4.hpp"

#include "platform/core/maths.hpp"

#include <cmath>

namespace platform {

// The first index is the column, so at 90 degrees m[0][1] is 1 and the x axis lands on the y axis.
Mat4 Mat4::RotationZ(float degrees) {
    Mat4 r = Identity();
    if (degrees == 0) return r;
    const float rad = Radians(degrees);
    const float c = std::cos(rad), s = std::sin(rad);
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Mat4 Mat4::InverseAffine() const {
    // Invert the upper 3x3 by cofactors, then the translation.
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) -
                a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
                a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
    Mat4 r = Identity();
    // A matrix that flattens space has no inverse; the caller gets the identity, with no sign of
    // failure.
    if (det == 0) return r;
    float inv = 1 / det;
    r.m[0][0] = (a[1][1] * a[2][2] - a[2][1] * a[1][2]) * inv;
    r.m[1][0] = (a[2][0] * a[1][2] - a[1][0] * a[2][2]) * inv;
    r.m[2][0] = (a[1][0] * a[2][1] - a[2][0] * a[1][1]) * inv;
    r.m[0][1] = (a[2][1] * a[0][2] - a[0][1] * a[2][2]) * inv;
    r.m[1][1] = (a[0][0] * a[2][2] - a[2][0] * a[0][2]) * inv;
    r.m[2][1] = (a[2][0] * a[0][1] - a[0][0] * a[2][1]) * inv;
    r.m[0][2] = (a[0][1] * a[1][2] - a[1][1] * a[0][2]) * inv;
    r.m[1][2] = (a[1][0] * a[0][2] - a[0][0] * a[1][2]) * inv;
    r.m[2][2] = (a[0][0] * a[1][1] - a[1][0] * a[0][1]) * inv;
    // The new translation is the old one taken through the inverted 3x3 and negated: scale 2 with
    // x offset 6 gives 0.5 and -(0.5 * 6) = -3.
    for (int row = 0; row < 3; ++row)
        r.m[3][row] = -(r.m[0][row] * a[3][0] + r.m[1][row] * a[3][1] + r.m[2][row] * a[3][2]);
    return r;
}

}  // namespace platform
