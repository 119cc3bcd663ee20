#pragma once

#include "platform/core/log_once.hpp"
#include "platform/core/service.hpp"
#include "platform/device/language.hpp"

#include <memory>
#include <string>

namespace platform {

class DeviceBackend;
class World;

// The phone's own services: vibration, the system language and ending the application.
// Without a backend (tests, or a world built without a window) the system has no locales and nothing
// to rumble.
class Device : public Service {
public:
    explicit Device(World& world);
    Device(World& world, std::unique_ptr<DeviceBackend> backend);
    ~Device() override;

    // A short rumble of a connected game controller; where there is none, a log line the first time.
    void Vibrate();

    // The language of the first preferred locale, English when there is none; an override (the runner's
    // --lang) wins over the system.
    Language SystemLanguage() const;
    // An empty tag removes the override. A language the game has no texts in falls back to English,
    // and a warning says so.
    void SetLanguageOverride(std::string tag);
    const std::string& LanguageOverride() const { return languageOverride; }

    // Asks the application to end after this frame; the runner reads QuitRequested().
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    static constexpr float kVibrateSeconds = 0.4f;

private:
    std::unique_ptr<DeviceBackend> backend;
    std::string languageOverride;
    bool quitRequested = false;
    LogOnce notices;
};

}  // namespace platform
