#pragma once

#include "platform/core/output_file.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class GameObject;
class Registry;
class World;

// One JSON line per frame, written by the runner once the frame's end-of-frame step is over:
//   {"frame": 12, "time": 0.2, "scene": 1, "objects": [{"path": "Player", "name": "Player", "tag": "Player",
//    "active": true, "position": [x, y, z], "components": {"Player": {"health": 3, ...}, "StayInside": {}}}]}
// Objects come root by root in creation order (survivors included), each followed by its children;
// "active" is the object's own flag and "position" its world position. Components are keyed by their
// registered name ("Type#2" for a second one on the same object) with every registered field;
// unregistered components are left out. Given paths, only the objects at the `only` paths and below
// them are written ("Canvas/HUD" writes "Canvas/HUD" and "Canvas/HUD/Score", not "Canvas" nor
// "Canvas/HUDs"), and the objects at the `alone` paths without what lies below them.
class TraceWriter {
public:
    TraceWriter(const Registry& registry, const std::string& file, std::vector<std::string> only = {},
                std::vector<std::string> alone = {});
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return !out.Failed(); }
    // Appends the world's line; false once a write has failed (the file then ends with the last
    // whole line written).
    bool Write(const World& world);
    // False when closing or any write failed.
    bool Close() { return out.Close(); }
    // Why the file could not be written, or empty.
    const std::string& Error() const { return out.Error(); }

    // Keys keep the order above, so that lines read the same way every time.
    static nlohmann::ordered_json Snapshot(const World& world, const Registry& registry,
                                           const std::vector<std::string>& only = {},
                                           const std::vector<std::string>& alone = {});

private:
    struct Selection {
        const std::vector<std::string>& only;
        const std::vector<std::string>& alone;
    };
    // The object at `path` and, where they can be wanted, those below it.
    static void AddObject(const GameObject& object, const std::string& path, const Registry& registry,
                          Selection wanted, nlohmann::ordered_json& objects);
    static nlohmann::ordered_json Entry(const GameObject& object, std::string path, const Registry& registry);

    const Registry& registry;
    const std::vector<std::string> only;
    const std::vector<std::string> alone;
    OutputFile out;
};

}  // namespace platform
