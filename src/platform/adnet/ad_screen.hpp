#pragma once

#include "platform/core/ref.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/ui/modal_overlay.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class GameObject;
class Sprite;
class Text;
class World;

// The full-screen advertisement over the game: a picture on a dark screen, "Test Ad" in test mode, and a
// close button. An interstitial's close button appears after a delay; a rewarded video counts down the
// seconds to its reward, can be closed before the end without it, and closes by itself at the end.
// It is a modal overlay (ModalOverlay): while shown it takes the frame's pointer and keys, so nothing
// under it reacts, and "Back" presses its close button once that is there. One screen at a time; it
// survives scene loads.
//
// Its delays count the frames' time while the application is in the foreground, whether or not the
// game holds itself paused: the screen lies over the game, and a pause the game took under it (at
// coming back from the background, say) must not keep its close button away, for the game's own
// Resume button is out of reach beneath it.
class AdScreen {
public:
    static constexpr const char* kRootName = "AdNetworkScreen";

    struct Content {
        std::shared_ptr<Sprite> picture;
        std::shared_ptr<Sprite> closePicture;
        bool test = false;
        double closeAfter = 0;               // seconds until the close button appears
        std::optional<double> rewardAfter;   // a rewarded video's length
        std::function<void()> rewarded;      // at the end of a rewarded video, before it closes
        std::function<void()> closed;        // whenever the screen goes, after it has gone
    };

    explicit AdScreen(World& world);
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    void Show(Content content);
    // Shows the close button and the countdown as time passes; ends a rewarded video.
    void Tick();
    bool IsShown() const { return overlay.IsShown(); }

private:
    void Build();
    void PressClose();
    void Finish(bool reward);

    World& world;
    ModalOverlay overlay;
    Content content;
    SystemTexts texts;       // the device's language when the screen was shown
    double elapsed = 0;      // seconds shown in the foreground
    double lastTickAt = 0;   // the run's clock at the last Tick
    Ref<GameObject> closeButton;
    Ref<Text> countdown;
};

}  // namespace platform
