#pragma once

namespace platform {

class Input;

// Something that turns outside events into Input's feeding calls at the start of each Input phase,
// before Input settles the frame's touches and keys (the script player, a window's event source).
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    virtual void Feed(Input& input) = 0;
};

}  // namespace platform
