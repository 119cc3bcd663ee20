#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Where one advertisement of the local network stands. A new load replaces one still running: only the
// load whose ticket is current completes.
struct AdLoad {
    enum class Stage { Idle, Loading, Loaded, Shown };

    Stage stage = Stage::Idle;
    bool test = false;  // asked for by a request that names a test device
    std::uint64_t ticket = 0;
    std::function<void()> onLoaded;

    bool IsLoaded() const { return stage == Stage::Loaded; }
};

}  // namespace platform
