#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/mat4.hpp"
#include "platform/core/vec3.hpp"
#include "platform/render/screen.hpp"

#include <optional>

namespace platform {

template <class T>
class TypeBuilder;

// An orthographic 2D camera. It sees 2 x orthographicSize world units vertically and aspect() times
// that horizontally, centred on its transform's position. The view matrix (world to camera: position
// and rotation) is kept apart from the projection (camera to clip space), so a replaced projection,
// such as projectionMatrix() x Scale(-1, 1, 1) to mirror the picture, mirrors about the camera's centre
// wherever the camera stands.
//
// Screen points are in output pixels with the origin at the bottom-left corner and y upwards; their z
// is the distance in front of the camera.
//
// A camera with a maxAspect never shows a picture wider than that: on a wider screen it draws into the
// tallest rectangle of that aspect centred on the screen (its viewport), and the renderer fills the
// bars either side. Its aspect, pixel size and screen conversions are those of the viewport.
class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& t);

    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Width over height at most; 0 for any.
    float maxAspect = 0;

    // The viewport's width over height.
    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    // Where on the screen the camera draws, in output pixels (origin bottom left): the whole screen (the
    // Screen service; portrait 540x960 without one), or the centred part of it that maxAspect allows.
    ScreenArea Viewport() const;
    // The same for a screen of the given size.
    ScreenArea Viewport(Vec2 screen) const;

    // World to camera space: the inverse of the camera's position and rotation, looking along +z of the
    // world (camera space looks down -z, as the projection expects).
    Mat4 worldToCameraMatrix() const;
    // The replaced projection if one was set, else the orthographic one from size and aspect.
    Mat4 projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& projection);
    void ResetProjectionMatrix();
    bool HasCustomProjection() const { return customProjection.has_value(); }

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The camera whose object is tagged "MainCamera", else the first camera; shown objects and
    // enabled cameras only. Null when there is none.
    static Camera* main(const World& world);

private:
    std::optional<Mat4> customProjection;
};

}  // namespace platform
