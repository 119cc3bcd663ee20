/*
 * Checks that the physics component types, once entered in a registry, can be read from JSON scene
 * data, and that objects built this way behave in a running world as written. The fixture fills
 * the registry first; the tests then build loose objects from JSON text, which take part in the
 * world's frames once Adopt hands them over. A failed load is checked through the LoadError it
 * throws, and the way back to JSON through the write function of each registered field.
 */
#include "physics_fixture.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/registry.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/physics/register_physics.hpp"

#include <filesystem>

namespace platform {
namespace register_physics_test {
namespace {

using testing::EntryLog;
using testing::PhysicsTest;

class RegisterPhysicsTest : public PhysicsTest {
protected:
    RegisterPhysicsTest() {
        RegisterPhysics(registry);
        world.types = &registry;
        assets = &world.AddService<Assets>(world, std::filesystem::temp_directory_path() / "swerve_physics_none", &registry);
    }
    // The caller owns the returned trees until they are moved into the world. The text is parsed
    // from memory; "test.json" is just the name that a LoadError carries as its file.
    std::vector<std::unique_ptr<GameObject>> Build(const char* text) {
        return SceneLoader(world, *assets, registry).BuildTree(nlohmann::json::parse(text), "test.json");
    }

    Registry registry;
    Assets* assets = nullptr;
};

TEST_F(RegisterPhysicsTest, AreasAndBodiesReadFromDataBehaveAsWritten) {
    auto ball = Build(R"({"name": "Ball", "tag": "Ball", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [5, 0], "gravityScale": 0.5},
        {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": false, "enabled": true}]})");
    auto zone = Build(R"({"name": "Zone", "position": [4.2, 3], "components": [
        {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, -3], "isTrigger": true}]})");
    auto off = Build(R"({"name": "Off", "position": [1, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": true, "enabled": false}]})");
    auto* body = ball[0]->GetComponent<Rigidbody2D>();
    EXPECT_EQ(body->bodyType, BodyType::Kinematic);
    EXPECT_EQ(body->velocity, Vec2(5, 0));
    EXPECT_EQ(body->gravityScale, 0.5f);
    auto* area = zone[0]->GetComponent<BoxCollider2D>();
    EXPECT_EQ(area->size, Vec2(2, 1));
    EXPECT_EQ(area->offset, Vec2(0, -3));
    EXPECT_TRUE(area->isTrigger);
    EXPECT_FALSE(off[0]->GetComponent<BoxCollider2D>()->enabled);

    // The ball gets no log, so its one meeting gives a single line. Its right edge starts at 0.5
    // and gains 5 * 0.02 = 0.1 a frame, reaching the zone at 3.2 after about 27 of the 30 frames.
    zone[0]->AddComponent<EntryLog>(journal);
    off[0]->AddComponent<EntryLog>(journal);
    world.Adopt(std::move(ball));
    world.Adopt(std::move(zone));
    world.Adopt(std::move(off));
    Run(30);  // 3 units: over "Off", which is off, and into the zone, which spans x 3.2 to 5.2 at y 0
    EXPECT_EQ(Take(), std::vector<std::string>{"Zone<-Ball"});
    EXPECT_NEAR(world.Find("Ball")->transform.position().x, 3, 1e-4);
    // A kinematic body moves by its velocity alone, so the gravityScale of 0.5 must not pull it
    // down.
    EXPECT_EQ(world.Find("Ball")->transform.position().y, 0);
}

TEST_F(RegisterPhysicsTest, UnknownBodyTypeIsALoadErrorListingTheNames) {
    try {
        Build(R"({"name": "Ball", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "test.json");
        EXPECT_NE(e.jsonPath.find("bodyType"), std::string::npos) << e.jsonPath;
        EXPECT_NE(e.problem.find(R"("Dynamic", "Kinematic", "Static")"), std::string::npos) << e.problem;
    }
}

TEST_F(RegisterPhysicsTest, TraceShowsEveryRegisteredField) {
    const RegisteredType* box = registry.FindByName("BoxCollider2D");
    const RegisteredType* body = registry.FindByName("Rigidbody2D");
    ASSERT_TRUE(box && body);
    BoxCollider2D collider;
    collider.size = {2, 3};
    Rigidbody2D rigidbody;
    rigidbody.bodyType = BodyType::Static;
    nlohmann::json boxFields, bodyFields;
    for (auto& f : box->fields) boxFields[f.name] = f.write(collider);
    for (auto& f : body->fields) bodyFields[f.name] = f.write(rigidbody);
    // Comparing whole objects makes a missing or extra field fail as well as a wrong value; the
    // order of the fields does not matter.
    EXPECT_EQ(boxFields, nlohmann::json::parse(R"({"size": [2, 3], "offset": [0, 0], "isTrigger": false, "layer": "Default", "enabled": true})"));
    EXPECT_EQ(bodyFields, nlohmann::json::parse(R"({"bodyType": "Static", "velocity": [0, 0], "gravityScale": 1})"));
}

}  // namespace
}  // namespace register_physics_test
}  // namespace platform
