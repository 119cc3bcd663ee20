#pragma once

#include "platform/host/app_host.hpp"
#include "platform/host/host_settings.hpp"

#include <memory>
#include <string>

namespace platform {

// The runner's host over SDL: the window and renderer (offscreen when headless), the event pump and
// the clock. Throws std::runtime_error with SDL's message when the window cannot be opened.
std::unique_ptr<AppHost> CreateSdlAppHost(const HostSettings& settings);

// The user's own data folder for an application of this name (created by SDL); empty when there is none.
std::string UserDataFolder(const std::string& appName);

}  // namespace platform
