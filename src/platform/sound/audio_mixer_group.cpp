/*
 * Builds a mixer group from an asset's text, filling a new group by the fields and the volume
 * check that Describe lists.
 */
#include "platform/sound/audio_mixer_group.hpp"

#include "platform/data/assets.hpp"
#include "platform/data/struct_fields.hpp"

namespace platform {

void AudioMixerGroup::Describe(StructFields<AudioMixerGroup>& s) {
    s.Name("AudioMixerGroup").Field("name", &AudioMixerGroup::name).Field("volume", &AudioMixerGroup::volume, UnitInterval());
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::LoadAsset(Assets& assets, const std::string& relativePath) {
    return Parse(assets, assets.ReadText(relativePath), relativePath);
}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Parse(Assets& assets, const std::string& text, std::string assetPath) {
    auto group = std::make_shared<AudioMixerGroup>();
    // Runs before the path is moved into the group, since the reader still needs it.
    ReadFileText(assets, text, assetPath, *group);
    group->assetPath = std::move(assetPath);
    return group;
}

}  // namespace platform
