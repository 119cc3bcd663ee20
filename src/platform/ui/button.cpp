#include "platform/ui/button.hpp"

namespace platform {

void Button::Click() {
    // A handler may add bindings or destroy this button's object (destruction waits for the frame's end).
    for (std::size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke();
}

void Button::Describe(TypeBuilder<Button>& t) {
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick).Handler("Click", &Button::Click);
}

}  // namespace platform
