/*
 * Answers the game's requests to the phone through an optional backend, and falls back by itself
 * where the backend is absent or has no answer: a notice instead of a rumble, English instead of a
 * locale. Quitting only raises a flag.
 */
#include "platform/device/device.hpp"

#include "platform/core/log.hpp"
#include "platform/device/device_backend.hpp"

namespace platform {

Device::Device(World&) {}

Device::Device(World&, std::unique_ptr<DeviceBackend> backend) : backend(std::move(backend)) {}

Device::~Device() = default;

void Device::Vibrate() {
    if (backend && backend->Rumble(kVibrateSeconds)) return;
    notices.Info("Device: vibrate (no controller to rumble)");
}

void Device::SetLanguageOverride(std::string tag) {
    // The tag is stored even when this warns; SystemLanguage() then matches it to English.
    if (!tag.empty() && !HasTextsIn(tag))
        Log::Warning("Device: there are no texts in the language \"" + tag + "\"; English is used");
    languageOverride = std::move(tag);
}

Language Device::SystemLanguage() const {
    if (!languageOverride.empty()) return MatchLanguage(languageOverride);
    if (!backend) return Language::English;
    const auto locales = backend->PreferredLocales();
    return locales.empty() ? Language::English : MatchLanguage(locales.front());
}

void Device::Quit() {
    if (!quitRequested) Log::Info("Device: quit requested");
    quitRequested = true;
}

}  // namespace platform
