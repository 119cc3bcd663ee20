/*
 * Picks the Portuguese or the English texts by the device's language, and keeps the offering
 * component together with its texts, from which Current answers the labels.
 */
#include "locale/locale.hpp"

#include "locale/translation.hpp"
#include "platform/core/component.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"

#include <utility>

namespace game {

Locale& Locale::Of(platform::World& world) { return world.GetOrAddService<Locale>(); }

bool Locale::SpeaksPortuguese(const platform::Device& device) {
    return device.SystemLanguage() == platform::Language::Portuguese;
}

std::shared_ptr<Translation> Locale::Choose(const platform::Device& device, const std::shared_ptr<Translation>& ptbr,
                                            const std::shared_ptr<Translation>& enUS) {
    return SpeaksPortuguese(device) ? ptbr : enUS;
}

// The shared pointer would keep the texts alive after the chooser; testing the chooser first makes
// them count as gone with it.
const Translation* Locale::Current() const { return chooser ? texts.get() : nullptr; }

void Locale::Offer(platform::Component& by, std::shared_ptr<Translation> chosen) {
    chooser = platform::Ref<platform::Component>(&by);
    texts = std::move(chosen);
}

}  // namespace game
