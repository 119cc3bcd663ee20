/*
 * Reads and checks the list of scene files, keeping its order because a file's position is its
 * build index.
 */
#include "platform/data/scene_build_list.hpp"

#include "platform/data/load_context.hpp"

namespace platform {

SceneBuildList SceneBuildList::FromJson(const nlohmann::json& scenes, LoadContext& ctx) {
    if (!scenes.is_array() || scenes.empty()) ctx.Fail("expected a non-empty list of scene files");
    SceneBuildList list;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Entered once per entry, so a bad second entry is reported at index 1.
        auto scope = ctx.Enter(i);
        if (!scenes[i].is_string() || scenes[i].get<std::string>().empty())
            ctx.Fail("expected a scene file path such as \"scenes/menu.json\"");
        list.files.push_back(scenes[i].get<std::string>());
    }
    return list;
}

}  // namespace platform
