#pragma once

namespace platform {

// Why a world does not step: the application is in the background (a window minimised or without
// focus, a phone app sent away), or something holds the game paused (a pause panel, an overlay).
// Holds are counted, so that two holders cannot release each other's pause.
class PauseState {
public:
    bool InBackground() const { return background; }
    bool Held() const { return holds > 0; }
    bool Paused() const { return background || holds > 0; }

    // True when the state changed.
    bool SetBackground(bool inBackground) {
        if (background == inBackground) return false;
        background = inBackground;
        return true;
    }
    void Hold() { ++holds; }
    // A release without a hold is ignored.
    void Release() {
        if (holds > 0) --holds;
    }

private:
    bool background = false;
    int holds = 0;
};

}  // namespace platform
