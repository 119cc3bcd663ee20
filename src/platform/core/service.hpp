#pragma once

namespace platform {

// A per-world subsystem (physics world, asset cache, audio device...). Services are destroyed after
// every object, in the reverse order of their creation.
class Service {
public:
    virtual ~Service() = default;
};

}  // namespace platform
