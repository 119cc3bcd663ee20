#pragma once

#include <set>
#include <string>

namespace platform {

// Keeps the shared objects loaded while it was alive mapped until the process ends.
//
// SDL loads the GL stack (the vendor-neutral front, the driver and what the driver needs) when an
// accelerated renderer is made and unloads it with the last renderer. The driver keeps blocks it
// allocated once in its own globals; when it is unloaded those blocks lose their last reference, and
// a leak checker then reports them with stacks that end in a module nobody can name any more. Kept
// loaded, they stay reachable, real leaks stay readable, and a later renderer need not load it again.
class ModulePin {
public:
    ModulePin();
    ModulePin(const ModulePin&) = delete;
    ModulePin& operator=(const ModulePin&) = delete;

    // Pins every shared object that is loaded now but was not when this was made.
    // Returns how many it pinned.
    int PinNewModules() const;

private:
    std::set<std::string> loadedBefore;
};

}  // namespace platform
