#pragma once

#include "platform/core/ref.hpp"
#include "platform/core/service.hpp"

#include <memory>

namespace platform {
class Component;
class Device;
class World;
}  // namespace platform

namespace game {

class Translation;

// The interface language and the texts the current scene shows. The language is worked out here
// only: every Portuguese (of Brazil, of Portugal or plain) reads the Brazilian texts, every other
// language the US English ones. The scene's interface controller picks its texts once, at its start,
// and offers them here, so that every label of the scene reads the same ones for as long as that
// controller lives.
class Locale : public platform::Service {
public:
    explicit Locale(platform::World&) {}
    static Locale& Of(platform::World& world);

    static bool SpeaksPortuguese(const platform::Device& device);
    // ptbr on a Portuguese device, enUS on any other.
    static std::shared_ptr<Translation> Choose(const platform::Device& device, const std::shared_ptr<Translation>& ptbr,
                                               const std::shared_ptr<Translation>& enUS);

    // The texts offered by the scene's controller, or null while none is offered or its controller is gone.
    const Translation* Current() const;
    void Offer(platform::Component& chooser, std::shared_ptr<Translation> texts);

private:
    platform::Ref<platform::Component> chooser;
    std::shared_ptr<Translation> texts;
};

}  // namespace game
