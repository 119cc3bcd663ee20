#include "platform/ui/panel.hpp"

#include "platform/core/game_object.hpp"

namespace platform {

void Panel::SetShown(bool shown) { gameObject().SetActive(shown); }

bool Panel::IsShown() const { return gameObject().activeSelf(); }

void Panel::Describe(TypeBuilder<Panel>& t) {
    DescribeImage(t);
    t.Handler("Show", &Panel::Show).Handler("Hide", &Panel::Hide).Handler("SetShown", &Panel::SetShown);
}

}  // namespace platform
