#pragma once

namespace platform {

class Input;

// Something that turns outside events into Input's feeding calls (the script player, a window's event
// source), asked once a frame in the phase it joined with (Input::AddFeeder), before Input settles the
// frame's touches and keys.
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    virtual void Feed(Input& input) = 0;
};

}  // namespace platform
