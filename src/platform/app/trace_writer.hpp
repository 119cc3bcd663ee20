#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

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
// unregistered components are left out.
class TraceWriter {
public:
    TraceWriter(const Registry& registry, const std::string& file);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    bool IsOpen() const { return out != nullptr; }
    void Write(const World& world);

    // Keys keep the order above, so that lines read the same way every time.
    static nlohmann::ordered_json Snapshot(const World& world, const Registry& registry);

private:
    static void AddObject(const GameObject& object, const Registry& registry, nlohmann::ordered_json& objects);

    const Registry& registry;
    std::FILE* out = nullptr;
};

}  // namespace platform
