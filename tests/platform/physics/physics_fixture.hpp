#pragma once

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// Writes "<receiver name><-<other's tag>" into a shared journal for every trigger entry it gets.
class EntryLog : public Component {
public:
    explicit EntryLog(std::vector<std::string>& journal) : journal(journal) {}
    void OnTriggerEnter(Collider2D& other) override { journal.push_back(gameObject().name + "<-" + other.gameObject().tag); }
    std::vector<std::string>& journal;
};

// A world stepped at exactly one physics step per frame, and objects with a box area each.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world.random.Seed(7);
        world.time.fixedDeltaTime = kStep;
    }

    static constexpr float kStep = 0.02f;

    // An object tagged "tag<name>" with a box area of `size` and an EntryLog.
    GameObject& Box(const std::string& name, Vec2 position, bool trigger, Vec2 size = {1, 1}) {
        GameObject& object = world.CreateObject(name);
        object.tag = "tag" + name;
        object.transform.localPosition = {position.x, position.y, 0};
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        object.AddComponent<EntryLog>(journal);
        return object;
    }
    static BoxCollider2D& ColliderOf(GameObject& object) { return *object.GetComponent<BoxCollider2D>(); }
    static void Place(GameObject& object, Vec2 position) { object.transform.SetPosition({position.x, position.y, 0}); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kStep);
    }
    // The entries of the frames run, then forgets them.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // before the world, which its receivers outlive
    World world;
};

}  // namespace platform::testing
