/*
 * Turns a clip's JSON into tracks of keyframes and a time-ordered list of events, checking the
 * data as it goes. LoadAsset parses the file and sets up the context, and Read walks the two
 * lists, handing each item to ReadTrack or ReadEvent. Each scope entered on the way adds a key or
 * an index to the place an error names, so it has to stay open while its value is read. The code
 * counts on Fail and Expected to throw: what follows them uses the value as if it were valid.
 */
#include "platform/animation/animation_clip.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/render/sprite.hpp"

#include <algorithm>

namespace platform {

namespace {
// The presence check must come first, since indexing a const JSON object with a missing key is
// undefined behaviour. Zero is accepted, a negative time is not.
float ReadTime(const Json& j, const char* key, LoadContext& ctx) {
    auto scope = ctx.Enter(key);
    if (!j.contains(key)) ctx.Fail(std::string("expected \"") + key + "\", a number of seconds");
    float t = 0;
    FieldCodec<float>::Read(j[key], t, ctx);
    if (t < 0) ctx.Expected("a time of 0 seconds or more", j[key]);
    return t;
}

// The number of axes a position or scale value sets, and its numbers.
int ReadVector(const Json& v, TrackProperty property, Keyframe& key, LoadContext& ctx) {
    // A single number scales x and y alike and counts as two axes: 2 becomes (2, 2). It can
    // therefore share a track with [1, 1] but not with [1, 1, 1].
    if (property == TrackProperty::Scale && v.is_number()) {
        key.value = {v.get<float>(), v.get<float>(), 0, 0};
        return 2;
    }
    auto n = detail::ReadNumbers(v, 2, 3, property == TrackProperty::Scale ? "a number, [x, y] or [x, y, z]"
                                                                             : "[x, y] or [x, y, z]", ctx);
    for (std::size_t i = 0; i < n.size(); ++i) key.value[i] = n[i];
    return static_cast<int>(n.size());
}

// Numeric properties share the key's four floats: rotation, alpha and active use the first, a
// colour uses all four, and position and scale fill two or three. A sprite goes into its own
// field.
void ReadValue(const Json& v, AnimationTrack& track, Keyframe& key, LoadContext& ctx) {
    switch (track.property) {
        case TrackProperty::Position:
        case TrackProperty::Scale: {
            int axes = ReadVector(v, track.property, key, ctx);
            // The first key fixes the number of axes, and later ones must match: [1, 2] followed
            // by [1, 2, 3] is refused. The caller appends a key only after this check, so an empty
            // list marks the first key.
            if (!track.keys.empty() && axes != track.axes)
                ctx.Expected("as many numbers as the track's first key (" + std::to_string(track.axes) + ")", v);
            track.axes = axes;
            break;
        }
        case TrackProperty::Rotation:
        case TrackProperty::Alpha: FieldCodec<float>::Read(v, key.value[0], ctx); break;
        case TrackProperty::Color: {
            Color c;
            FieldCodec<Color>::Read(v, c, ctx);
            key.value = {c.r, c.g, c.b, c.a};
            break;
        }
        case TrackProperty::Active: {
            bool on = false;
            FieldCodec<bool>::Read(v, on, ctx);
            key.value[0] = on ? 1.0f : 0.0f;
            break;
        }
        case TrackProperty::Sprite: FieldCodec<std::shared_ptr<Sprite>>::Read(v, key.sprite, ctx); break;
    }
}

// The property is read before the component and the keys, because it decides which components are
// allowed and how each value is parsed.
AnimationTrack ReadTrack(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a track {\"property\": ..., \"keys\": [...]}", j);
    RequireKnownKeys(j, {"path", "property", "component", "interpolation", "keys"}, "a track", ctx);
    AnimationTrack track;
    if (j.contains("path")) {
        auto scope = ctx.Enter("path");
        FieldCodec<std::string>::Read(j["path"], track.path, ctx);
    }
    {
        auto scope = ctx.Enter("property");
        if (!j.contains("property")) ctx.Fail("expected the animated property");
        FieldCodec<TrackProperty>::Read(j["property"], track.property, ctx);
    }
    if (j.contains("component")) {
        auto scope = ctx.Enter("component");
        FieldCodec<std::string>::Read(j["component"], track.component, ctx);
        // Sprite tracks get the narrower check first, as "Text" would pass the general one below.
        // With the component left out neither check runs and the track keeps its default.
        if (track.property == TrackProperty::Sprite && track.component != "SpriteRenderer" && track.component != "Image")
            ctx.Expected("\"SpriteRenderer\" or \"Image\" for a sprite track", j["component"]);
        if (track.component != "SpriteRenderer" && track.component != "Image" && track.component != "Text")
            ctx.Expected("\"SpriteRenderer\", \"Image\" or \"Text\"", j["component"]);
    }
    if (j.contains("interpolation")) {
        auto scope = ctx.Enter("interpolation");
        FieldCodec<Interpolation>::Read(j["interpolation"], track.interpolation, ctx);
    }
    auto scope = ctx.Enter("keys");
    // At least one key is required because Read takes the last key of each track when it works out
    // the clip's length. A missing list is passed to the error as null.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        ctx.Expected("a list of one or more keys {\"time\": t, \"value\": v}", j.value("keys", Json()));
    for (std::size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& k = j["keys"][i];
        auto keyScope = ctx.Enter(i);
        if (!k.is_object() || !k.contains("value")) ctx.Expected("a key {\"time\": t, \"value\": v}", k);
        RequireKnownKeys(k, {"time", "value"}, "a key", ctx);
        Keyframe key;
        key.time = ReadTime(k, "time", ctx);
        // Equal times pass, so two keys may both stand at 1.0, while 0.5 after 1.0 fails. Read
        // relies on this order to find a track's latest time in its last key.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            ctx.Fail("expected keys in time order; this one comes before the previous key");
        auto valueScope = ctx.Enter("value");
        ReadValue(k["value"], track, key, ctx);
        track.keys.push_back(std::move(key));
    }
    return track;
}

AnimationEvent ReadEvent(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an event {\"time\": t, \"handler\": \"Name\"}", j);
    RequireKnownKeys(j, {"time", "handler", "arg"}, "an event", ctx);
    AnimationEvent e;
    e.time = ReadTime(j, "time", ctx);
    {
        auto scope = ctx.Enter("handler");
        if (!j.contains("handler")) ctx.Fail("expected the name of the handler to call");
        FieldCodec<std::string>::Read(j["handler"], e.handler, ctx);
    }
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        auto scope = ctx.Enter("arg");
        // Integers are tested first because is_number is true for them too: 3 is stored as an int
        // and 3.0 as a float, so the way the number is written decides the argument's type.
        if (a.is_number_integer()) e.arg.value = a.get<int>();
        else if (a.is_number()) e.arg.value = a.get<float>();
        else if (a.is_boolean()) e.arg.value = a.get<bool>();
        else if (a.is_string()) e.arg.value = a.get<std::string>();
        else ctx.Expected("a number, a string or true/false", a);
    }
    return e;
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(Assets& assets, const std::string& relativePath) {
    // The relative path serves three times: to find the file, to name it in errors, and as the
    // clip's name.
    Json j = SceneLoader::ParseFile(assets, relativePath);
    LoadContext ctx(assets.world, assets, relativePath);
    return Read(j, ctx, relativePath);
}

std::shared_ptr<AnimationClip> AnimationClip::Read(const Json& j, LoadContext& ctx, std::string name) {
    if (!j.is_object()) ctx.Expected("a clip {\"tracks\": [...], \"events\": [...]}", j);
    RequireKnownKeys(j, {"length", "tracks", "events"}, "a clip", ctx);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Both lists are optional and share one loop; the first letter tells them apart, and anything
    // not starting with "t" would be read as events.
    for (const char* list : {"tracks", "events"}) {
        if (!j.contains(list)) continue;
        auto scope = ctx.Enter(list);
        if (!j[list].is_array()) ctx.Expected("a list", j[list]);
        for (std::size_t i = 0; i < j[list].size(); ++i) {
            auto itemScope = ctx.Enter(i);
            if (list[0] == 't') clip->tracks.push_back(ReadTrack(j[list][i], ctx));
            else clip->events.push_back(ReadEvent(j[list][i], ctx));
        }
    }
    // Unlike keys, events may stand in any order in the file. The stable sort keeps file order for
    // equal times: B at 0.5, A at 0.2 and C at 0.5 become A, B, C.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (j.contains("length")) {
        // A given length is taken as it is, even when keys or events lie beyond it.
        clip->length = ReadTime(j, "length", ctx);
    } else {
        // Without a given length the clip lasts until its latest key or event: a last key at 1.2
        // and an event at 1.5 give 1.5.
        for (auto& t : clip->tracks) clip->length = std::max(clip->length, t.keys.back().time);
        for (auto& e : clip->events) clip->length = std::max(clip->length, e.time);
    }
    return clip;
}

}  // namespace platform
