#include "platform/physics/physics_world.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/maths.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/collision_layers.hpp"
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Box2D rounds every polygon by b2_polygonRadius and counts shapes that near as touching; the core box
// is shrunk by that much so that an area reaches exactly as far as its size says.
constexpr float kSkin = b2_polygonRadius;
constexpr float kMinCoreHalfExtent = 0.5f * b2_linearSlop;
// The boxes compared before the exact test are grown by this much, so that rounding in them never
// hides a pair that the exact test, which counts shapes a hair apart as touching, would find.
constexpr float kBoxMargin = 1e-3f;
constexpr int kNoLayer = -1;

bool Live(const Ref<Collider2D>& collider) { return collider && collider->TakesPartInContacts(); }

// The box of a collider in its object's frame, scale applied.
struct BoxShape {
    b2Vec2 half{0, 0};
    b2Vec2 center{0, 0};
    bool operator==(const BoxShape& o) const { return half == o.half && center == o.center; }
};

BoxShape ShapeOf(const Collider2D& collider, Vec3 scale) {
    Vec2 size = collider.AreaSize();
    return {b2Vec2(std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2),
            b2Vec2(collider.offset.x * scale.x, collider.offset.y * scale.y)};
}

b2Vec2 CoreHalf(const BoxShape& shape) {
    return {std::max(shape.half.x - kSkin, kMinCoreHalfExtent), std::max(shape.half.y - kSkin, kMinCoreHalfExtent)};
}

}  // namespace

// Where a collider stands in the overlap search. Motion is ours (see MoveBodies); Box2D lends its
// dynamic trees, one per layer, and its exact overlap test of rounded boxes.
struct ColliderSlot {
    Collider2D* collider = nullptr;
    std::string layerName;    // the layer name last resolved
    bool resolved = false;
    int layer = kNoLayer;     // its index; kNoLayer while the name is unknown
    int proxy = b2_nullNode;  // in the layer's tree while the collider takes part in contacts
    BoxShape shape;
    b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
    float angle = 0;
    b2AABB box{};  // around the rounded box, grown by kBoxMargin
};

struct PhysicsWorld::Impl {
    struct Entry {
        Ref<Collider2D> first;
        Ref<Collider2D> second;
    };
    // Two overlapping colliders, keyed by their creation serials (lower first).
    struct Pair {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        Collider2D* first = nullptr;  // the one that hears first
        Collider2D* second = nullptr;
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
        bool SameAs(const Pair& o) const { return low == o.low && high == o.high; }
    };

    explicit Impl(const CollisionLayers& layers) : layers(layers) {
        for (int i = 0; i < layers.Count(); ++i) trees.push_back(std::make_unique<b2DynamicTree>());
        population.assign(trees.size(), 0);
        queries.assign(trees.size(), 0);
    }

    const CollisionLayers& layers;
    std::vector<std::unique_ptr<b2DynamicTree>> trees;
    std::vector<int> population;          // colliders in each layer's tree
    std::vector<std::uint32_t> queries;   // for each layer, the trees its colliders look themselves up in
    std::vector<ColliderSlot> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Pair> overlapping;  // this step's, sorted
    std::vector<Pair> before;       // the step before's, sorted
    std::vector<Entry> entries;
    std::vector<Entry> delivering;
    std::uint64_t nextSerial = 1;
    std::size_t candidates = 0;

    void Resolve(ColliderSlot& slot) {
        slot.layerName = slot.collider->layer.name;
        slot.resolved = true;
        std::optional<int> found = layers.Find(slot.layerName);
        slot.layer = found.value_or(kNoLayer);
        if (!found)
            Log::Error("Physics: " + slot.collider->gameObject().Path() + " is on the unknown collision layer \"" +
                       slot.layerName + "\" and meets nothing; the layers are " + layers.ListNames());
    }

    void Leave(ColliderSlot& slot) {
        if (slot.proxy == b2_nullNode) return;
        trees[static_cast<std::size_t>(slot.layer)]->DestroyProxy(slot.proxy);
        --population[static_cast<std::size_t>(slot.layer)];
        slot.proxy = b2_nullNode;
    }

    // Puts the slot's box where the collider now stands; enters or moves it in its layer's tree.
    void Place(ColliderSlot& slot, b2Vec2 position, float angle, const BoxShape& shape) {
        b2Vec2 displacement = position - slot.xf.p;
        slot.xf.Set(position, angle);
        slot.angle = angle;
        slot.shape = shape;
        b2Vec2 core = CoreHalf(shape);
        b2Vec2 center = b2Mul(slot.xf, shape.center);
        float c = std::abs(slot.xf.q.c), s = std::abs(slot.xf.q.s);
        b2Vec2 reach(c * core.x + s * core.y + kSkin + kBoxMargin, s * core.x + c * core.y + kSkin + kBoxMargin);
        slot.box.lowerBound = center - reach;
        slot.box.upperBound = center + reach;
        b2DynamicTree& tree = *trees[static_cast<std::size_t>(slot.layer)];
        if (slot.proxy == b2_nullNode) {
            slot.proxy = tree.CreateProxy(slot.box, slot.collider);
            ++population[static_cast<std::size_t>(slot.layer)];
        } else {
            tree.MoveProxy(slot.proxy, slot.box, displacement);
        }
    }

    // For each pair of layers that meet, the layer with fewer colliders looks its colliders up in the
    // other's tree; a layer that meets itself looks in its own.
    void ChooseQueries() {
        const int count = layers.Count();
        for (int a = 0; a < count; ++a) {
            std::uint32_t mask = 0;
            for (int b = 0; b < count; ++b) {
                if (!layers.Meet(a, b) || population[static_cast<std::size_t>(b)] == 0) continue;
                int pa = population[static_cast<std::size_t>(a)], pb = population[static_cast<std::size_t>(b)];
                if (a == b || pa < pb || (pa == pb && a < b)) mask |= 1u << b;
            }
            queries[static_cast<std::size_t>(a)] = mask;
        }
    }

    // The tree's callback: one collider near the one looked up.
    struct Lookup {
        Impl& impl;
        const ColliderSlot& self;
        const b2DynamicTree& tree;
        bool sameLayer;
        bool QueryCallback(int32 proxy) {
            const auto* other = static_cast<const Collider2D*>(tree.GetUserData(proxy));
            // Within one layer each pair is seen from both sides: keep it once.
            if (sameLayer && other->serial <= self.collider->serial) return true;
            impl.Consider(self, impl.colliders[other->slot]);
            return true;
        }
    };

    void Consider(const ColliderSlot& a, const ColliderSlot& b) {
        const Collider2D& ca = *a.collider;
        const Collider2D& cb = *b.collider;
        if (!ca.isTrigger && !cb.isTrigger) return;
        if (&ca.gameObject() == &cb.gameObject()) return;
        if (!b2TestOverlap(a.box, b.box)) return;
        ++candidates;
        if (!Touching(a, b)) return;
        bool aFirst = ca.isTrigger != cb.isTrigger ? ca.isTrigger : ca.serial < cb.serial;
        Pair pair{std::min(ca.serial, cb.serial), std::max(ca.serial, cb.serial), a.collider, b.collider};
        if (!aFirst) std::swap(pair.first, pair.second);
        overlapping.push_back(pair);
    }

    static bool Touching(const ColliderSlot& a, const ColliderSlot& b) {
        b2PolygonShape shapeA, shapeB;
        b2Vec2 coreA = CoreHalf(a.shape), coreB = CoreHalf(b.shape);
        shapeA.SetAsBox(coreA.x, coreA.y, a.shape.center, 0);
        shapeB.SetAsBox(coreB.x, coreB.y, b.shape.center, 0);
        return b2TestOverlap(&shapeA, 0, &shapeB, 0, a.xf, b.xf);
    }

    void FindOverlaps() {
        ChooseQueries();
        overlapping.clear();
        candidates = 0;
        for (const ColliderSlot& slot : colliders) {
            if (slot.proxy == b2_nullNode) continue;
            for (std::uint32_t mask = queries[static_cast<std::size_t>(slot.layer)]; mask; mask &= mask - 1) {
                const int layer = std::countr_zero(mask);
                const b2DynamicTree& tree = *trees[static_cast<std::size_t>(layer)];
                Lookup lookup{*this, slot, tree, layer == slot.layer};
                tree.Query(&lookup, slot.box);
            }
        }
        std::sort(overlapping.begin(), overlapping.end());
        // An entry for each pair that overlaps now and did not in the step before.
        auto old = before.begin();
        for (const Pair& pair : overlapping) {
            while (old != before.end() && *old < pair) ++old;
            if (old != before.end() && old->SameAs(pair)) continue;
            entries.push_back({pair.first, pair.second});
        }
        before.swap(overlapping);
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world(world), impl(std::make_unique<Impl>(CollisionLayers::Of(world))) {
    world.AddHook(*this);
}

PhysicsWorld::~PhysicsWorld() {
    world.RemoveHook(*this);
    for (auto& slot : impl->colliders) slot.collider->physics = nullptr;
    for (Rigidbody2D* body : impl->bodies) body->physics = nullptr;
}

std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }

std::size_t PhysicsWorld::CandidateCount() const { return impl->candidates; }

void PhysicsWorld::Add(Collider2D& collider) {
    if (collider.physics) return;
    ColliderSlot slot;
    slot.collider = &collider;
    collider.physics = this;
    collider.slot = impl->colliders.size();
    collider.serial = impl->nextSerial++;
    impl->colliders.push_back(std::move(slot));
}

void PhysicsWorld::Remove(Collider2D& collider) {
    if (collider.physics != this) return;
    auto& slots = impl->colliders;
    std::size_t index = collider.slot;
    impl->Leave(slots[index]);
    if (index + 1 != slots.size()) {
        slots[index] = std::move(slots.back());
        slots[index].collider->slot = index;
    }
    slots.pop_back();
    collider.physics = nullptr;
}

void PhysicsWorld::Add(Rigidbody2D& body) {
    if (body.physics) return;
    body.physics = this;
    body.slot = impl->bodies.size();
    impl->bodies.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
    if (body.physics != this) return;
    auto& bodies = impl->bodies;
    bodies[body.slot] = bodies.back();
    bodies[body.slot]->slot = body.slot;
    bodies.pop_back();
    body.physics = nullptr;
}

void PhysicsWorld::FixedStep(World&, float step) {
    MoveBodies(step);
    PlaceColliders();
    FindOverlaps();
    DeliverEntries();
}

// Semi-implicit Euler, integrated here rather than by Box2D: the new position is on the transform before
// the overlaps are found, so that an entry comes in the step that makes it, and no speed limit applies.
void PhysicsWorld::MoveBodies(float step) {
    for (Rigidbody2D* body : impl->bodies) {
        if (!body->IsActiveAndEnabled()) continue;
        Transform& t = body->transform();
        Vec3 p = t.position();
        Vec2 next;
        if (body->pendingMove) {
            next = *body->pendingMove;
            body->pendingMove.reset();
        } else if (body->bodyType == BodyType::Static) {
            continue;
        } else {
            if (body->bodyType == BodyType::Dynamic) body->velocity = body->velocity + gravity * (body->gravityScale * step);
            next = Vec2{p.x, p.y} + body->velocity * step;
        }
        if (next.x != p.x || next.y != p.y) t.SetPosition({next.x, next.y, p.z});
    }
}

void PhysicsWorld::PlaceColliders() {
    for (ColliderSlot& slot : impl->colliders) {
        const Collider2D& collider = *slot.collider;
        if (!collider.TakesPartInContacts()) {
            impl->Leave(slot);
            continue;
        }
        if (!slot.resolved || slot.layerName != collider.layer.name) {
            impl->Leave(slot);
            impl->Resolve(slot);
        }
        if (slot.layer == kNoLayer) continue;
        const Transform& t = collider.transform();
        Vec3 p = t.position();
        b2Vec2 position(p.x, p.y);
        float angle = Radians(t.rotation());
        BoxShape shape = ShapeOf(collider, t.lossyScale());
        if (slot.proxy != b2_nullNode && position == slot.xf.p && angle == slot.angle && shape == slot.shape) continue;
        impl->Place(slot, position, angle, shape);
    }
}

void PhysicsWorld::FindOverlaps() { impl->FindOverlaps(); }

void PhysicsWorld::DeliverEntries() {
    auto& batch = impl->delivering;
    batch.swap(impl->entries);
    auto deliver = [](const Ref<Collider2D>& receiver, const Ref<Collider2D>& other) {
        // Checked before every call: a receiver may remove, hide or disable either side.
        for (std::size_t i = 0; Live(receiver) && Live(other); ++i) {
            const auto& components = receiver->gameObject().Components();
            if (i >= components.size()) return;
            Component& c = *components[i];
            if (c.enabled) c.OnTriggerEnter(*other);
        }
    };
    for (const auto& entry : batch) {
        deliver(entry.first, entry.second);
        deliver(entry.second, entry.first);
    }
    batch.clear();
}

}  // namespace platform
