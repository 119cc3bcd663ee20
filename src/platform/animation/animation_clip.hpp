#pragma once

#include "platform/animation/animation_track.hpp"
#include "platform/core/handler_arg.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Assets;
class LoadContext;

// A handler called by name, with an optional argument, when a playing clip passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string handler;
    HandlerArg arg;
};

// Timed changes of properties and timed handler calls. A clip file (assets/anim/*.json):
//   {"length": 1.0,
//    "tracks": [{"path": "Child", "property": "alpha", "component": "Image", "interpolation": "linear",
//                "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}],
//    "events": [{"time": 1.0, "handler": "OnFading"}, {"time": 0.5, "handler": "Count", "arg": 2}]}
// "length" defaults to the last key or event; "path" to the animator's own object; "component" to the
// first SpriteRenderer, Image or Text of the object; "interpolation" to linear (active and sprite
// tracks always step). Key values: position [x, y] or [x, y, z]; scale a number or [x, y] or [x, y, z];
// rotation and alpha a number; color "#RRGGBB[AA]" or [r, g, b, a]; active true or false; sprite a
// sprite path or null. Tracks write in file order, so a later track on the same property wins.
// Event arguments are a number, a string or true/false.
class AnimationClip {
public:
    static std::shared_ptr<AnimationClip> LoadAsset(Assets& assets, const std::string& relativePath);
    // A clip described inline, as read at ctx's current place; `name` is the path it goes by.
    static std::shared_ptr<AnimationClip> Read(const nlohmann::json& j, LoadContext& ctx, std::string name);

    const std::string& AssetPath() const { return name; }

    float length = 0;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

private:
    std::string name;
};

}  // namespace platform
