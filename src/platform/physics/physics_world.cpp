#include "platform/physics/physics_world.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/maths.hpp"
#include "platform/core/prefetch.hpp"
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
// dynamic tree, for layers that many colliders look into, and its exact overlap test of rounded boxes.
struct ColliderSlot {
    Collider2D* collider = nullptr;
    const GameObject* object = nullptr;  // the collider's, kept here to be asked for early
    std::string layerName;    // the layer name last resolved
    bool resolved = false;
    int layer = kNoLayer;     // its index; kNoLayer while the name is unknown
    bool placed = false;      // `box` and `xf` are where the collider stood at this step
    int proxy = b2_nullNode;  // in the layer's tree, while the layer keeps one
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
    // The colliders of one layer that take part in contacts, and how the others find them: by a scan of
    // their boxes while few colliders look into the layer, else by a tree that follows them (keeping a
    // tree costs every moving collider of the layer something at every step; a scan costs each looker
    // one box test per collider of the layer).
    struct Layer {
        b2DynamicTree tree;
        bool keepsTree = false;
        std::vector<std::size_t> members;  // slots, this step
        std::uint32_t looksInto = 0;       // layers whose colliders this layer's colliders look for
    };
    static constexpr std::size_t kTreeFromLookers = 64;
    static constexpr std::size_t kScanBelowLookers = 16;

    explicit Impl(const CollisionLayers& layers) : layers(layers) {
        for (int i = 0; i < layers.Count(); ++i) layerData.push_back(std::make_unique<Layer>());
    }

    const CollisionLayers& layers;
    std::vector<std::unique_ptr<Layer>> layerData;
    std::vector<ColliderSlot> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Pair> overlapping;  // this step's, sorted
    std::vector<Pair> before;       // the step before's, sorted
    std::vector<Entry> entries;
    std::vector<Entry> delivering;
    std::uint64_t nextSerial = 1;
    std::size_t candidates = 0;

    Layer& LayerOf(const ColliderSlot& slot) { return *layerData[static_cast<std::size_t>(slot.layer)]; }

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
        slot.placed = false;
        if (slot.proxy == b2_nullNode) return;
        LayerOf(slot).tree.DestroyProxy(slot.proxy);
        slot.proxy = b2_nullNode;
    }

    // Puts the slot's box where the collider now stands.
    static void Place(ColliderSlot& slot, b2Vec2 position, float angle, const BoxShape& shape) {
        slot.xf.Set(position, angle);
        slot.angle = angle;
        slot.shape = shape;
        slot.placed = true;
        b2Vec2 core = CoreHalf(shape);
        b2Vec2 center = b2Mul(slot.xf, shape.center);
        float c = std::abs(slot.xf.q.c), s = std::abs(slot.xf.q.s);
        b2Vec2 reach(c * core.x + s * core.y + kSkin + kBoxMargin, s * core.x + c * core.y + kSkin + kBoxMargin);
        slot.box.lowerBound = center - reach;
        slot.box.upperBound = center + reach;
    }

    // Enters, moves or takes out the slot's proxy as its layer keeps a tree or not.
    void Track(ColliderSlot& slot, b2Vec2 displacement, bool moved) {
        Layer& layer = LayerOf(slot);
        if (!layer.keepsTree) {
            if (slot.proxy != b2_nullNode) layer.tree.DestroyProxy(slot.proxy);
            slot.proxy = b2_nullNode;
        } else if (slot.proxy == b2_nullNode) {
            slot.proxy = layer.tree.CreateProxy(slot.box, slot.collider);
        } else if (moved) {
            layer.tree.MoveProxy(slot.proxy, slot.box, displacement);
        }
    }

    // For each pair of layers that meet, the layer with fewer colliders looks its colliders up in the
    // other; a layer that meets itself looks in itself.
    void ChooseLookups() {
        const int count = layers.Count();
        for (int a = 0; a < count; ++a) {
            std::uint32_t mask = 0;
            const std::size_t pa = layerData[static_cast<std::size_t>(a)]->members.size();
            for (int b = 0; b < count; ++b) {
                const std::size_t pb = layerData[static_cast<std::size_t>(b)]->members.size();
                if (!layers.Meet(a, b) || pa == 0 || pb == 0) continue;
                if (a == b || pa < pb || (pa == pb && a < b)) mask |= 1u << b;
            }
            layerData[static_cast<std::size_t>(a)]->looksInto = mask;
        }
    }

    // Whether each layer keeps a tree from the next step on, by how many colliders looked into it now.
    void ChooseTrees() {
        std::vector<std::size_t> lookers(layerData.size(), 0);
        for (const auto& layer : layerData)
            for (std::uint32_t mask = layer->looksInto; mask; mask &= mask - 1)
                lookers[static_cast<std::size_t>(std::countr_zero(mask))] += layer->members.size();
        for (std::size_t i = 0; i < layerData.size(); ++i) {
            Layer& layer = *layerData[i];
            if (lookers[i] >= kTreeFromLookers) layer.keepsTree = true;
            if (lookers[i] < kScanBelowLookers) layer.keepsTree = false;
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

    // Looks the colliders of layer `a` up among those of layer `b`.
    void LookUp(int a, int b) {
        Layer& from = *layerData[static_cast<std::size_t>(a)];
        Layer& into = *layerData[static_cast<std::size_t>(b)];
        const bool same = a == b;
        // Every member has its proxy: trees are kept or dropped between steps, and placing enters them.
        const bool byTree = into.keepsTree;
        for (std::size_t i = 0; i < from.members.size(); ++i) {
            const ColliderSlot& self = colliders[from.members[i]];
            if (byTree) {
                Lookup lookup{*this, self, into.tree, same};
                into.tree.Query(&lookup, self.box);
                continue;
            }
            for (std::size_t j = same ? i + 1 : 0; j < into.members.size(); ++j) {
                const ColliderSlot& other = colliders[into.members[j]];
                if (b2TestOverlap(self.box, other.box)) Consider(self, other);
            }
        }
    }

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
        ChooseLookups();
        overlapping.clear();
        candidates = 0;
        for (int a = 0; a < layers.Count(); ++a)
            for (std::uint32_t mask = layerData[static_cast<std::size_t>(a)]->looksInto; mask; mask &= mask - 1)
                LookUp(a, std::countr_zero(mask));
        ChooseTrees();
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
    world.AddHook(*this, FramePhase::Physics);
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
    slot.object = &collider.gameObject();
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
    for (auto& layer : impl->layerData) layer->members.clear();
    auto& slots = impl->colliders;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (index + kPrefetchFar < slots.size()) {
            PrefetchMemory(slots[index + kPrefetchFar].collider);
            PrefetchMemory(slots[index + kPrefetchFar].object);
        }
        ColliderSlot& slot = slots[index];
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
        const bool moved = !slot.placed || position != slot.xf.p || angle != slot.angle || !(shape == slot.shape);
        const b2Vec2 displacement = slot.placed ? position - slot.xf.p : b2Vec2(0, 0);
        if (moved) Impl::Place(slot, position, angle, shape);
        impl->Track(slot, displacement, moved);
        impl->LayerOf(slot).members.push_back(index);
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
