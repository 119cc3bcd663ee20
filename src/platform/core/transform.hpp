#pragma once

#include "platform/core/vec3.hpp"

#include <string_view>
#include <vector>

namespace platform {

class GameObject;

// Position, rotation (degrees about z) and scale of an object relative to its parent, and the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parentTransform; }
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const { return childList.at(static_cast<std::size_t>(index)); }
    // A descendant by relative path "A/B/C", or null.
    Transform* Find(std::string_view path) const;
    Transform& root();

    // Moves this object under `newParent` (null: to the root). Keeps the world position when asked.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    GameObject& gameObject() const { return owner; }

private:
    GameObject& owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
};

}  // namespace platform
