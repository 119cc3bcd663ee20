#pragma once

#include "platform/ui/selectable.hpp"

#include <functional>

namespace platform {

// A button of the platform's own screens: a click runs one action of the platform. Such buttons are built
// by code, never named in data files.
class OverlayButton : public Selectable {
public:
    std::function<void()> action;

    void Click() override {
        if (action) action();
    }
};

}  // namespace platform
