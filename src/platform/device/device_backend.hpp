#pragma once

#include <string>
#include <vector>

namespace platform {

// What Device needs of the operating system.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // The user's preferred locales, most preferred first ("pt_BR", "en"); empty when the system says
    // none.
    virtual std::vector<std::string> PreferredLocales() = 0;
    // Rumbles a connected game controller for `seconds`; false when there is none to rumble.
    virtual bool Rumble(float seconds) = 0;
};

}  // namespace platform
