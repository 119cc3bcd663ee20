#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/core/service.hpp"
#include "platform/core/vec2.hpp"

#include <cstddef>
#include <memory>

namespace platform {

class Collider2D;
class Rigidbody2D;
class World;

// The 2D physics of one world, made on demand by the first collider or body and run as a fixed step.
//
// Each step:
//  1. bodies move: a pending MovePosition, else velocity (and gravity for Dynamic ones), written to
//     their objects' transforms;
//  2. every collider is put where its object's transform now is (objects moved by transform in their
//     frame steps included), among the colliders of its layer; colliders that take part in no contact
//     leave it, so that one coming back while it overlaps reports a new entry;
//  3. overlaps are found between layers that meet (CollisionLayers): for each such pair of layers the
//     one with fewer colliders looks its colliders up in the other (by a scan of boxes while few look,
//     else in a tree of the layer), so colliders on layers that do not meet are never even looked for.
//     Each pair with at least one trigger that overlaps now and did not in the step before is one entry;
//  4. the entries are delivered after the step, to every enabled component of both objects (the
//     trigger's object first; with two triggers, the collider made first), each getting
//     OnTriggerEnter with the other collider. A side is skipped once either collider no longer takes
//     part in contacts, for instance because an earlier receiver removed, hid or disabled it.
//     Disabled components get nothing. Entries of one step come in the order the colliders were made.
//
// An area moving farther in one step than the two areas' sizes can pass another unseen.
class PhysicsWorld : public Service, public FrameHook {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 gravity{0, -9.81f};

    void FixedStep(World& world, float step) override;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Pairs of colliders whose boxes came near enough in the last step to be tested for overlap.
    std::size_t CandidateCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void MoveBodies(float step);
    void PlaceColliders();
    void FindOverlaps();
    void DeliverEntries();

    World& world;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
