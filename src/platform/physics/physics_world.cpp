#include "platform/physics/physics_world.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Box2D rounds every polygon by b2_polygonRadius and counts shapes that near as touching; the core box
// is shrunk by that much so that an area reaches exactly as far as its size says.
constexpr float kSkin = b2_polygonRadius;
constexpr float kMinCoreHalfExtent = 0.5f * b2_linearSlop;

Collider2D& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Live(const Ref<Collider2D>& collider) { return collider && collider->TakesPartInContacts(); }

// The box of a collider in its body's frame, scale applied.
struct BoxShape {
    b2Vec2 half;
    b2Vec2 center;
    bool trigger = false;
    bool operator==(const BoxShape& o) const { return half == o.half && center == o.center && trigger == o.trigger; }
};

BoxShape ShapeOf(const Collider2D& collider, Vec3 scale) {
    Vec2 size = collider.AreaSize();
    return {b2Vec2(std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2),
            b2Vec2(collider.offset.x * scale.x, collider.offset.y * scale.y), collider.isTrigger};
}

}  // namespace

// One Box2D body per collider, always dynamic, awake, weightless and at rest: Box2D only finds overlaps
// (every fixture is a sensor), and motion is ours (see MoveBodies). Dynamic because Box2D makes no
// contact between two bodies of which neither is dynamic. They stay awake (Box2D updates no contact
// between two sleeping bodies) because only the solver, which never runs here, puts bodies to sleep.
struct ColliderSlot {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;  // null while the collider takes part in no contact
    BoxShape shape;
    b2Vec2 position{0, 0};
    float angle = 0;
};

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    struct Entry {
        Ref<Collider2D> first;
        Ref<Collider2D> second;
    };

    b2World b2{b2Vec2(0, 0)};
    std::vector<ColliderSlot> colliders;
    std::vector<Rigidbody2D*> bodies;
    // Filled during the contact pass, when the Box2D world must not change; delivered after it.
    std::vector<Entry> entries;
    std::vector<Entry> delivering;
    std::uint64_t nextSerial = 1;

    Impl() {
        b2.SetContactListener(this);
        b2.SetContactFilter(this);
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D& ca = ColliderOf(a);
        const Collider2D& cb = ColliderOf(b);
        return (ca.isTrigger || cb.isTrigger) && &ca.gameObject() != &cb.gameObject();
    }

    void BeginContact(b2Contact* contact) override {
        Collider2D& a = ColliderOf(contact->GetFixtureA());
        Collider2D& b = ColliderOf(contact->GetFixtureB());
        bool aFirst = a.isTrigger != b.isTrigger ? a.isTrigger : a.serial < b.serial;
        entries.push_back(aFirst ? Entry{&a, &b} : Entry{&b, &a});
    }

    // Box2D's contact pass alone. The rest of its step, integration and islands, would find nothing to do
    // (bodies at rest, sensors only) yet read the clock for every body, which doubled the time of a
    // frame of 10,000 areas. The contact manager is the world's own, not a const object.
    void FindContacts() {
        auto& contacts = const_cast<b2ContactManager&>(b2.GetContactManager());
        contacts.FindNewContacts();  // pairs whose boxes came near since the last pass
        contacts.Collide();          // overlap tests; BeginContact for every pair that starts touching
    }

    void Rebuild(ColliderSlot& slot, const BoxShape& shape) {
        if (slot.fixture) slot.body->DestroyFixture(slot.fixture);
        b2PolygonShape box;
        box.SetAsBox(std::max(shape.half.x - kSkin, kMinCoreHalfExtent), std::max(shape.half.y - kSkin, kMinCoreHalfExtent),
                     shape.center, 0);
        b2FixtureDef def;
        def.shape = &box;
        def.isSensor = true;
        def.density = 0;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(slot.collider);
        slot.fixture = slot.body->CreateFixture(&def);
        slot.shape = shape;
    }

    void Leave(ColliderSlot& slot) {
        if (!slot.fixture) return;
        slot.body->DestroyFixture(slot.fixture);  // ends its contacts now
        slot.fixture = nullptr;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : world(world), impl(std::make_unique<Impl>()) { world.AddHook(*this); }

PhysicsWorld::~PhysicsWorld() {
    world.RemoveHook(*this);
    for (auto& slot : impl->colliders) slot.collider->physics = nullptr;
    for (Rigidbody2D* body : impl->bodies) body->physics = nullptr;
}

std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }

void PhysicsWorld::Add(Collider2D& collider) {
    if (collider.physics) return;
    Vec3 p = collider.transform().position();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.position.Set(p.x, p.y);
    ColliderSlot slot;
    slot.collider = &collider;
    slot.body = impl->b2.CreateBody(&def);
    slot.position = def.position;
    collider.physics = this;
    collider.slot = impl->colliders.size();
    collider.serial = impl->nextSerial++;
    impl->colliders.push_back(slot);
}

void PhysicsWorld::Remove(Collider2D& collider) {
    if (collider.physics != this) return;
    auto& slots = impl->colliders;
    std::size_t index = collider.slot;
    impl->b2.DestroyBody(slots[index].body);
    if (index + 1 != slots.size()) {
        slots[index] = slots.back();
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
    impl->FindContacts();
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
        const Transform& t = collider.transform();
        Vec3 p = t.position();
        b2Vec2 position(p.x, p.y);
        float angle = t.rotation() * kRadiansPerDegree;
        if (position != slot.position || angle != slot.angle) {
            slot.body->SetTransform(position, angle);
            slot.position = position;
            slot.angle = angle;
        }
        BoxShape shape = ShapeOf(collider, t.lossyScale());
        if (!slot.fixture || !(shape == slot.shape)) impl->Rebuild(slot, shape);
    }
}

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
