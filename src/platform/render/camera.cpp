/*
 * Converts between world and screen points for an orthographic camera and picks the camera to draw
 * with. The viewport comes first: it sets the aspect, which shapes the projection, and both
 * conversions map clip space onto it. Nothing is cached, so each call follows the current
 * transform, fields and screen size.
 */
#include "platform/render/camera.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/screen.hpp"

#include <cmath>

namespace platform {

namespace {
constexpr float kDefaultWidth = 540;
constexpr float kDefaultHeight = 960;
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("maxAspect", &Camera::maxAspect);
}

ScreenArea Camera::Viewport(Vec2 screen) const {
    // Compares by multiplying, so no division by the height is needed.
    if (maxAspect <= 0 || screen.y <= 0 || screen.x <= maxAspect * screen.y) return {{0, 0}, screen};
    // Whole pixels, so that the bars and the picture meet on a pixel's edge.
    const float width = std::round(maxAspect * screen.y);
    return {{std::floor((screen.x - width) / 2), 0}, {width, screen.y}};
}

ScreenArea Camera::Viewport() const {
    const Screen* screen = world().FindService<Screen>();
    return Viewport(screen ? Vec2{static_cast<float>(screen->width), static_cast<float>(screen->height)}
                               : Vec2{kDefaultWidth, kDefaultHeight});
}

float Camera::pixelWidth() const { return Viewport().size.x; }

float Camera::pixelHeight() const { return Viewport().size.y; }

float Camera::aspect() const {
    const Vec2 size = Viewport().size;
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    Vec3 p = transform().position();
    Mat4 cameraToWorld = Mat4::Translation(p.x, p.y, p.z) * Mat4::RotationZ(transform().rotation());
    // Camera space looks down -z while the camera looks along the world's +z.
    return Mat4::Scale(1, 1, -1) * cameraToWorld.InverseAffine();
}

Mat4 Camera::projectionMatrix() const {
    // A replaced projection is returned as it was set, so later changes to size, aspect or clip
    // planes do not reach it until it is reset.
    if (customProjection) return *customProjection;
    float halfHeight = orthographicSize;
    // Size 5 on a 540x960 viewport gives a half width of 5 * 0.5625 = 2.8125 world units.
    float halfWidth = halfHeight * aspect();
    return Mat4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Mat4& projection) { customProjection = projection; }

void Camera::ResetProjectionMatrix() { customProjection.reset(); }

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
    Vec3 view = worldToCameraMatrix().TransformPoint(point);
    Vec3 ndc = projectionMatrix().TransformPoint(view);
    const ScreenArea viewport = Viewport();
    // Clip x and y run from -1 to 1 across the viewport, not the screen: with origin 656 and width
    // 608, x = 0 lands on pixel 960. Negating view z gives a positive distance in front.
    return {viewport.origin.x + (ndc.x + 1) * 0.5f * viewport.size.x,
            viewport.origin.y + (ndc.y + 1) * 0.5f * viewport.size.y, -view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const ScreenArea viewport = Viewport();
    float nx = 2 * (screen.x - viewport.origin.x) / viewport.size.x - 1;
    float ny = 2 * (screen.y - viewport.origin.y) / viewport.size.y - 1;
    float vz = -screen.z;
    // Solve the projection's x and y rows for the view-space point at the given depth; this holds for
    // any affine projection, a replaced (mirrored) one included.
    const auto& m = projectionMatrix().m;
    // The matrix is indexed column first, so m[2] holds the depth terms and m[3] the offsets; both
    // are moved to the left side before solving for x and y.
    float bx = nx - m[2][0] * vz - m[3][0];
    float by = ny - m[2][1] * vz - m[3][1];
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // A projection that flattens x and y has no inverse, so the camera's own position is returned.
    if (det == 0) return transform().position();
    float vx = (bx * m[1][1] - m[1][0] * by) / det;
    float vy = (m[0][0] * by - bx * m[0][1]) / det;
    return worldToCameraMatrix().InverseAffine().TransformPoint({vx, vy, vz});
}

Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (const auto& object : world.Objects()) {
        if (!object->activeInHierarchy() || object->IsDestroyed()) continue;
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (!camera->enabled) continue;
            // A tagged camera ends the search at once; an untagged one is only remembered, since a
            // tagged one may still follow.
            if (object->tag == "MainCamera") return camera;
            if (!first) first = camera;
        }
    }
    return first;
}

}  // namespace platform
