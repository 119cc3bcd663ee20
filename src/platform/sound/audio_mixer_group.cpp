#include "platform/sound/audio_mixer_group.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/json_text.hpp"
#include "platform/data/load_error.hpp"

#include <nlohmann/json.hpp>

namespace platform {

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::LoadAsset(Assets& assets, const std::string& relativePath) {
    return Parse(assets.ReadText(relativePath), relativePath);
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Parse(const std::string& text, std::string assetPath) {
    const nlohmann::json j = ParseJsonText(text, assetPath);
    if (!j.is_object()) throw LoadError(assetPath, "", "expected an object {\"name\": ..., \"volume\": ...}");
    auto group = std::make_shared<AudioMixerGroup>();
    for (auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) throw LoadError(assetPath, "/name", "expected a string, got " + JsonExcerpt(value));
            group->name = value.get<std::string>();
        } else if (key == "volume") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                throw LoadError(assetPath, "/volume", "expected a number 0..1, got " + JsonExcerpt(value));
            group->volume = value.get<float>();
        } else {
            throw LoadError(assetPath, "/" + key, UnknownKey(key, "AudioMixerGroup", "name, volume"));
        }
    }
    group->assetPath = std::move(assetPath);
    return group;
}

}  // namespace platform
