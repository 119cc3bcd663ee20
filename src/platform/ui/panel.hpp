#pragma once

#include "platform/core/ref.hpp"
#include "platform/data/handler_binding.hpp"
#include "platform/ui/image.hpp"

#include <vector>

namespace platform {

// A container picture that is shown and hidden as a whole, with everything inside it.
//
// A panel that claims input is modal while it is shown: when it is the topmost such panel, it takes
// the frame's pointer and keys before the rest of the interface and the gameplay read them, so that
// only its own widgets can be pressed, and the "Back" key calls its onBack bindings (none: Back does
// nothing while it is open), and Enter or Space press its default button.
//
// "Back" reaches the game only through onBack. With no modal panel open it goes to the topmost shown
// panel that has onBack bindings, so that a screen says in its data what Back does when nothing lies
// over it (the menu asks before quitting, the stage pauses).
class Selectable;

class Panel : public Image {
public:
    // The keys that press a modal panel's default button.
    static constexpr const char* kSubmitKeys[] = {"Return", "Keypad Enter", "Space"};

    bool claimsInput = false;
    std::vector<HandlerBinding> onBack;
    Ref<Selectable> defaultButton;

    void Back();
    // Clicks the default button, when there is one and it can be pressed.
    void Submit();
    bool TakesBack() const { return !onBack.empty(); }
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);
    bool IsShown() const;

    static void Describe(TypeBuilder<Panel>& t);
};

}  // namespace platform
