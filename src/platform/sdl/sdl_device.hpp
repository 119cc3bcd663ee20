#pragma once

#include "platform/device/device_backend.hpp"

struct _SDL_GameController;

namespace platform {

// The device backend over SDL: locales from SDL_GetPreferredLocales (on Linux that reads LANG, then
// LANGUAGE, and reports nothing for C or POSIX) and the rumble of the first game controller. The game
// controller subsystem starts at the first vibration, so that runs which never vibrate never pay
// for it.
class SdlDevice : public DeviceBackend {
public:
    SdlDevice() = default;
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    std::vector<std::string> PreferredLocales() override;
    bool Rumble(float seconds) override;

private:
    _SDL_GameController* OpenController();

    bool controllersStarted = false;
    _SDL_GameController* controller = nullptr;
};

}  // namespace platform
