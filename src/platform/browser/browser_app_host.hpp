#pragma once

#include "platform/host/app_host.hpp"
#include "platform/host/host_settings.hpp"

#include <memory>

namespace platform {

// The runner's host in a browser page: the SDL window on the page's canvas, whose frames are the
// page's animation frames rather than a loop of the program's own. It also makes the page's own
// gestures the game's: a hidden tab is the background and the browser's back gesture is the Escape
// key. The data folder written during a frame is saved to the browser's storage after the frame.
std::unique_ptr<AppHost> CreateBrowserAppHost(const HostSettings& settings);

}  // namespace platform
