/*
 * Spawns an object with EssentialsSpawner under four LoadTimes settings and checks which root
 * objects the scene holds afterwards. SpawnerObject describes the spawner with two templates under
 * an inactive parent, and LiveRootNames reads the outcome after a few frames. Where copies are
 * expected, the place and turn of A are compared with its template.
 */
#include "flow/essentials_spawner.hpp"

#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace essentials_spawner_test {
namespace {

using nlohmann::json;

// A spawner whose templates are two objects described beside it in the same file.
json SpawnerObject(json loadTimes) {
    json spawner = {{"type", "EssentialsSpawner"}, {"essentials", {"#Spawner/Templates/A", "#Spawner/Templates/B"}}};
    // A null leaves the key out altogether, so that case tests the component's own default.
    if (!loadTimes.is_null()) spawner["LoadTimes"] = loadTimes;
    return {{"name", "Spawner"},
            {"components", {spawner}},
            {"children",
             {{{"name", "Templates"},
               {"active", false},
               {"children",
                {{{"name", "A"}, {"active", true}, {"position", {1, 2, 0}}, {"rotation", 30}},
                 {{"name", "B"}, {"active", true}, {"position", {-3, 0, 0}}}}}}}}};
}

std::vector<std::string> LiveRootNames(testsupport::GameWorld& game) {
    std::vector<std::string> names;
    for (auto* root : game.world().RootObjects()) names.push_back(root->name);
    return names;
}

TEST(EssentialsSpawnerTest, CopiesItsTemplatesOnceWhenCreatedUnlessTheSceneTurnsItOff) {
    struct Case {
        json loadTimes;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {nullptr, {"Spawner", "A", "B"}},
        {1, {"Spawner", "A", "B"}},
        {0, {"Spawner"}},
        {2, {"Spawner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LoadTimes " + c.loadTimes.dump());
        testsupport::GameWorld game;
        game.LoadEmptyScene();
        auto& spawner = *game.Spawn(SpawnerObject(c.loadTimes)).GetComponent<game::EssentialsSpawner>();
        // Read before any frame has run: even the 0 case, which makes no copies, already stands at
        // 2.
        EXPECT_EQ(spawner.LoadTimes, 2);
        game.Step(3);
        EXPECT_EQ(LiveRootNames(game), c.roots);
        if (c.roots.size() > 1) {
            platform::GameObject& a = *game.world().Find("A");
            // The template under Spawner is called A too; the null parent shows that the copy was
            // found.
            EXPECT_EQ(a.transform.parent(), nullptr);
            EXPECT_EQ(a.transform.localPosition, (platform::Vec3{1, 2, 0}));
            EXPECT_EQ(a.transform.localRotation, 30.0f);
        }
    }
}

}  // namespace
}  // namespace essentials_spawner_test
