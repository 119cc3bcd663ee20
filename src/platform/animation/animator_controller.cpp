/*
 * Turns a controller's JSON into states and then transitions, because transitions and the default
 * state name states that must already be in the list. Names become indices into `states`, so that
 * list must keep its order afterwards. Scopes opened on the load context follow the place being
 * read, and the checks count on its Fail and Expected not returning.
 */
#include "platform/animation/animator_controller.hpp"

#include "platform/animation/animation_clip.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/field_codec.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"

#include <algorithm>

namespace platform {

namespace {
// An absent key leaves `out` alone, so the defaults in the struct are also the file's defaults.
template <class T>
void ReadOptional(const Json& j, const char* key, T& out, LoadContext& ctx) {
    if (!j.contains(key)) return;
    auto scope = ctx.Enter(key);
    FieldCodec<T>::Read(j[key], out, ctx);
}

int StateIndex(const AnimatorController& c, const Json& j, const char* key, bool anyAllowed, LoadContext& ctx) {
    auto scope = ctx.Enter(key);
    std::string name;
    if (!j.contains(key)) ctx.Fail(std::string("expected a state name in \"") + key + "\"");
    FieldCodec<std::string>::Read(j[key], name, ctx);
    // Tested before the lookup, since kAnyState and FindState's "not found" are both -1 and could
    // not be told apart later.
    if (anyAllowed && name == "*") return AnimatorController::kAnyState;
    int index = c.FindState(name);
    if (index < 0) ctx.Expected(std::string("the name of a state of this controller") + (anyAllowed ? " or \"*\"" : ""), j[key]);
    return index;
}

void ReadState(const Json& j, AnimatorController& c, LoadContext& ctx, const std::string& file) {
    if (!j.is_object()) ctx.Expected("a state {\"name\": ..., \"clip\": ...}", j);
    RequireKnownKeys(j, {"name", "clip", "loop", "speed"}, "a state", ctx);
    AnimatorController::State s;
    {
        auto scope = ctx.Enter("name");
        if (!j.contains("name")) ctx.Fail("expected the state's name");
        FieldCodec<std::string>::Read(j["name"], s.name, ctx);
        // "*" is kept for any-state transitions, and a repeated name could not be reached by name,
        // as FindState returns the first match. The new state is not in the list yet, so it cannot
        // match itself.
        if (s.name.empty() || s.name == "*" || c.FindState(s.name) >= 0)
            ctx.Expected("a state name used once, not empty and not \"*\"", j["name"]);
    }
    if (j.contains("clip") && !j["clip"].is_null()) {
        auto scope = ctx.Enter("clip");
        const Json& clip = j["clip"];
        if (clip.is_string()) {
            std::string clipPath = clip.get<std::string>();
            try {
                s.clip = ctx.assets.Load<AnimationClip>(clipPath);
            } catch (const LoadError& e) {
                // A problem with the clip file as a whole is reported at this key of the
                // controller; one deeper in the clip keeps its own file and place.
                if (e.file == clipPath && e.jsonPath == "/") ctx.Fail(e.problem);
                throw;
            }
        } else {
            // For a state "Open" in anim/door.json the clip goes by "anim/door.json#Open".
            s.clip = AnimationClip::Read(clip, ctx, file + "#" + s.name);
        }
    }
    ReadOptional(j, "loop", s.loop, ctx);
    ReadOptional(j, "speed", s.speed, ctx);
    // 0 is allowed and holds the clip at its first moment. Below 0 the clip time would run
    // backwards, while the animator's event window moves forwards.
    if (s.speed < 0) {
        auto scope = ctx.Enter("speed");
        ctx.Expected("a speed of 0 or more", j["speed"]);
    }
    c.states.push_back(std::move(s));
}

void ReadTransition(const Json& j, AnimatorController& c, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a transition {\"from\": ..., \"to\": ..., \"trigger\": ...}", j);
    RequireKnownKeys(j, {"from", "to", "trigger", "atEnd", "toSelf"}, "a transition", ctx);
    AnimatorController::Transition t;
    t.from = StateIndex(c, j, "from", true, ctx);
    t.to = StateIndex(c, j, "to", false, ctx);
    ReadOptional(j, "trigger", t.trigger, ctx);
    ReadOptional(j, "atEnd", t.atEnd, ctx);
    ReadOptional(j, "toSelf", t.toSelf, ctx);
    // True when both or neither are given: no trigger with atEnd false compares true with true,
    // and "go" with atEnd true compares false with false. "go" alone compares false with true and
    // passes.
    if (t.trigger.empty() == !t.atEnd)
        ctx.Fail("expected either a \"trigger\" name or \"atEnd\": true");
    if (t.atEnd && t.from == AnimatorController::kAnyState)
        ctx.Fail("expected a state in \"from\": an end-of-clip transition cannot start at any state");
    c.transitions.push_back(std::move(t));
}
}  // namespace

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(Assets& assets, const std::string& relativePath) {
    Json j = SceneLoader::ParseFile(assets, relativePath);
    LoadContext ctx(assets.world, assets, relativePath);
    if (!j.is_object()) ctx.Expected("a controller {\"states\": [...], \"transitions\": [...]}", j);
    RequireKnownKeys(j, {"defaultState", "states", "transitions"}, "a controller", ctx);
    auto c = std::make_shared<AnimatorController>();
    c->path = relativePath;
    {
        auto scope = ctx.Enter("states");
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            ctx.Expected("a list of one or more states", j.value("states", Json()));
        for (std::size_t i = 0; i < j["states"].size(); ++i) {
            auto item = ctx.Enter(i);
            ReadState(j["states"][i], *c, ctx, relativePath);
        }
    }
    if (j.contains("defaultState")) c->defaultState = StateIndex(*c, j, "defaultState", false, ctx);
    if (j.contains("transitions")) {
        auto scope = ctx.Enter("transitions");
        if (!j["transitions"].is_array()) ctx.Expected("a list", j["transitions"]);
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            auto item = ctx.Enter(i);
            ReadTransition(j["transitions"][i], *c, ctx);
        }
    }
    // Any-state transitions first, each group in file order.
    std::stable_partition(c->transitions.begin(), c->transitions.end(),
                          [](const Transition& t) { return t.from == kAnyState; });
    return c;
}

}  // namespace platform
