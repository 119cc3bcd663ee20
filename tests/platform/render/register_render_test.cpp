/*
 * Feeds JSON entries through the registered field readers of the render components, then checks
 * the values that land on them or the error a bad value raises. The fixture registers the types
 * for each test, and Read takes the same path for both tests: type by name, field by name, then
 * the field's reader inside a scope named after the key. That scope is how a LoadError comes to
 * carry the key as its JSON path, next to the file name given to the LoadContext.
 */
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/load_error.hpp"
#include "platform/data/registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/register_render.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace register_render_test {
namespace {

class RegisterRenderTest : public ::testing::Test {
protected:
    // The body runs after the members declared below are built, so the registry is ready to be
    // filled here.
    RegisterRenderTest() { RegisterRender(registry); }

    // Sets every field of `entry` on `component` as the scene loader does.
    void Read(const std::string& typeName, Component& component, const nlohmann::json& entry) {
        const RegisteredType* type = registry.FindByName(typeName);
        // A fatal assertion leaves only Read, not the test that called it; the caller goes on and
        // its own checks then fail as well.
        ASSERT_NE(type, nullptr) << typeName;
        LoadContext ctx(world, assets, "scenes/test.json");
        for (auto& [key, value] : entry.items()) {
            const FieldInfo* field = type->FindField(key);
            ASSERT_NE(field, nullptr) << typeName << "." << key;
            ASSERT_TRUE(field->settable) << key;
            // Held in a named variable so that the key stays entered until the read below has
            // returned or thrown.
            auto scope = ctx.Enter(key);
            field->read(component, value, ctx);
        }
        ctx.RunDeferred();
    }

    Registry registry;
    World world;
    // Must stay declared after world: members are built in declaration order, and this initialiser
    // already calls into world.
    Assets& assets = world.AddService<Assets>(world, std::filesystem::path(SWERVE_TESTS_DIR) / "platform/render/fixtures");
};

TEST_F(RegisterRenderTest, FieldsAreSetFromDataFilesWithHexColours) {
    GameObject& object = world.CreateObject("Thing");
    auto& sprite = object.AddComponent<SpriteRenderer>();
    Read("SpriteRenderer", sprite,
         {{"sprite", "sprites/halves.svg"}, {"color", "#FF800040"}, {"sortingOrder", 3}, {"flipX", true}});
    ASSERT_TRUE(sprite.sprite);
    EXPECT_EQ(sprite.sprite->AssetPath(), "sprites/halves.svg");
    // Eight digits are red, green, blue, alpha: in FF800040 green is 0x80 = 128 and alpha is 0x40
    // = 64, each divided by 255.
    EXPECT_NEAR(sprite.color.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(sprite.color.a, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(sprite.sortingOrder, 3);
    EXPECT_TRUE(sprite.flipX);
    // Writing gives back the asset path that was read, so the field survives a round trip.
    EXPECT_EQ(registry.FindByName("SpriteRenderer")->FindField("sprite")->write(sprite), "sprites/halves.svg");

    auto& camera = object.AddComponent<Camera>();
    Read("Camera", camera, {{"orthographicSize", 7.5}, {"backgroundColor", "#102030"}});
    EXPECT_EQ(camera.orthographicSize, 7.5f);
    EXPECT_NEAR(camera.backgroundColor.b, 48 / 255.0f, 1e-6f);
    // Six digits name no alpha, and the colour comes out opaque.
    EXPECT_EQ(camera.backgroundColor.a, 1);

    auto& emitter = object.AddComponent<ParticleEmitter>();
    Read("ParticleEmitter", emitter,
         {{"rateOverTime", 30}, {"burstCount", 4}, {"velocity", {-3, 0.5}}, {"endColor", "#FFFFFF00"}, {"emitting", false}});
    EXPECT_EQ(emitter.rateOverTime, 30);
    EXPECT_EQ(emitter.burstCount, 4);
    EXPECT_EQ(emitter.velocity, (Vec2{-3, 0.5f}));
    EXPECT_EQ(emitter.endColor.a, 0);
    EXPECT_FALSE(emitter.emitting);
    EXPECT_TRUE(registry.FindByName("ParticleEmitter")->HasHandler("Burst"));
}

TEST_F(RegisterRenderTest, BadValuesNameTheFileAndField) {
    GameObject& object = world.CreateObject("Thing");
    auto& sprite = object.AddComponent<SpriteRenderer>();
    struct Bad {
        nlohmann::json entry;
        std::string path;
    };
    const Bad cases[] = {{{{"color", "#GG0000"}}, "/color"},
                         {{{"sortingOrder", "front"}}, "/sortingOrder"},
                         {{{"sprite", "sprites/none.svg"}}, "/sprite"}};
    for (const Bad& c : cases) {
        try {
            Read("SpriteRenderer", sprite, c.entry);
            // Reached only when Read returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.entry.dump() << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "scenes/test.json") << c.entry.dump();
            EXPECT_EQ(e.jsonPath, c.path) << c.entry.dump();
        }
    }
}

}  // namespace
}  // namespace register_render_test
}  // namespace platform
