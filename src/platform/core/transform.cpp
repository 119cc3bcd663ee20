/*
 * Converts points, angles and scales between an object's own frame and the world by recursing up
 * the parent chain, and keeps that chain consistent. No world value is cached, so a change to a
 * local field shows at once in all descendants, at a cost that grows with depth. The setters
 * invert the matching getters, and reparenting uses both to hold an object in place.
 */
#include "platform/core/transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/maths.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 inParent = Rotate(scaled, localRotation) + localPosition;
    return parentTransform ? parentTransform->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order: the ancestors first, then offset, rotation and
    // scale.
    Vec3 inParent = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    Vec3 p = Rotate(inParent - localPosition, -localRotation);
    // An axis scaled to 0 has lost its coordinate, so it comes back as 0 rather than infinity or
    // NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale.x), div(p.y, localScale.y), div(p.z, localScale.z)};
}

Vec3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return localRotation + (parentTransform ? parentTransform->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    // Under a parent turned by 30 degrees, a world angle of 90 is stored as 60.
    localRotation = worldDegrees - (parentTransform ? parentTransform->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    if (!parentTransform) return localScale;
    Vec3 p = parentTransform->lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : childList) {
        if (child->owner.name != head) continue;
        if (slash == std::string_view::npos) return child;
        // A dead end does not stop the search: a later sibling of the same name may hold the rest
        // of the path.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) return;  // would make a cycle
    // Taken before the link changes, because both are computed through the current parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->childList.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner.HierarchyChanged();
}

}  // namespace platform
