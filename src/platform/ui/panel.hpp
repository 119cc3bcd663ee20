#pragma once

#include "platform/data/handler_binding.hpp"
#include "platform/ui/image.hpp"

#include <vector>

namespace platform {

// A container picture that is shown and hidden as a whole, with everything inside it.
//
// A panel that claims input is modal while it is shown: when it is the topmost such panel, it takes
// the frame's pointer and keys before the rest of the interface and the gameplay read them, so that
// only its own widgets can be pressed, and the "Back" key calls its onBack bindings.
class Panel : public Image {
public:
    bool claimsInput = false;
    std::vector<HandlerBinding> onBack;

    void Back();
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);
    bool IsShown() const;

    static void Describe(TypeBuilder<Panel>& t);
};

}  // namespace platform
