#include "audio/sound.hpp"

#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_mixer_group.hpp"
#include "platform/sound/audio_source.hpp"

namespace platform {

namespace {

template <class T>
void ReadKey(const Json& j, const char* key, T& into, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    auto scope = ctx.Enter(key);
    FieldCodec<T>::Read(*it, into, ctx);
}

}  // namespace

void FieldCodec<game::Sound>::Read(const Json& j, game::Sound& v, LoadContext& ctx) {
    static constexpr const char* keys[] = {"name", "clip", "volume", "volumeVariance", "pitch",
                                           "pitchVariance", "loop", "mixerGroup"};
    if (!j.is_object()) ctx.Expected("a sound {\"name\": ..., \"clip\": \"sounds/x.ogg\", ...}", j);
    if (!j.contains("name")) ctx.Fail("expected the sound's \"name\"");
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            auto scope = ctx.Enter(key);
            ctx.Fail("unknown sound field; expected name, clip, volume, volumeVariance, pitch, pitchVariance, "
                     "loop or mixerGroup");
        }
    }
    ReadKey(j, "name", v.name, ctx);
    ReadKey(j, "clip", v.clip, ctx);
    ReadKey(j, "volume", v.volume, ctx);
    ReadKey(j, "volumeVariance", v.volumeVariance, ctx);
    ReadKey(j, "pitch", v.pitch, ctx);
    ReadKey(j, "pitchVariance", v.pitchVariance, ctx);
    ReadKey(j, "loop", v.loop, ctx);
    ReadKey(j, "mixerGroup", v.mixerGroup, ctx);
}

Json FieldCodec<game::Sound>::Write(const game::Sound& v) {
    return Json{{"name", v.name},
                {"clip", FieldCodec<std::shared_ptr<AudioClip>>::Write(v.clip)},
                {"volume", v.volume},
                {"volumeVariance", v.volumeVariance},
                {"pitch", v.pitch},
                {"pitchVariance", v.pitchVariance},
                {"loop", v.loop},
                {"mixerGroup", FieldCodec<std::shared_ptr<AudioMixerGroup>>::Write(v.mixerGroup)},
                {"source", FieldCodec<Ref<AudioSource>>::Write(v.source)}};
}

}  // namespace platform
