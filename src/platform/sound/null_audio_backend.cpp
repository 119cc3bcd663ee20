/*
 * Keeps voices that make no sound but run through their clips by the time handed to Advance. A
 * voice number is an index into a vector whose freed slots are reused. Calls for a number that is
 * out of range or not in use change nothing and report a voice that is not playing, at position 0.
 */
#include "platform/sound/null_audio_backend.hpp"

#include "platform/sound/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

int NullAudioBackend::CreateVoice() {
    Voice fresh;
    fresh.used = true;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (!voices[i].used) {
            voices[i] = fresh;
            return static_cast<int>(i);
        }
    voices.push_back(fresh);
    return static_cast<int>(voices.size() - 1);
}

// Resetting the slot clears playing as well as used, so Advance skips it and CreateVoice can hand
// it out again. The slot is not erased, because that would shift the numbers of the voices after
// it.
void NullAudioBackend::DestroyVoice(int voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

NullAudioBackend::Voice* NullAudioBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices.size()) || !voices[voice].used) return nullptr;
    return &voices[voice];
}

const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

void NullAudioBackend::Play(int voice, const AudioClip& clip, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    v->length = clip.length();
    v->position = 0;
    // A clip of no length never starts, which also keeps a zero divisor away from the fmod in
    // Advance.
    v->playing = v->length > 0;
    v->settings = settings;
}

void NullAudioBackend::Stop(int voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->position = 0;
    }
}

void NullAudioBackend::Configure(int voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) v->settings = settings;
}

bool NullAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

float NullAudioBackend::Position(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing ? static_cast<float>(v->position) : 0.0f;
}

void NullAudioBackend::Advance(double seconds) {
    if (paused) return;
    for (Voice& v : voices) {
        if (!v.playing) continue;
        // A negative pitch counts as 0: the voice stands still but goes on playing.
        v.position += seconds * std::max(v.settings.pitch, 0.0f);
        if (v.position < v.length) continue;
        if (v.settings.loop) {
            // Carries the overshoot into the next round, even across several: a 2 s clip that
            // reaches 5 s goes on from 1 s.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.playing = false;
            v.position = 0;
        }
    }
}

}  // namespace platform
