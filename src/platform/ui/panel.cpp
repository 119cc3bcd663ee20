#include "platform/ui/panel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/selectable.hpp"

namespace platform {

void Panel::SetShown(bool shown) { gameObject().SetActive(shown); }

bool Panel::IsShown() const { return gameObject().activeSelf(); }

void Panel::Back() {
    // A binding may hide this panel or add bindings; each of those known at the press runs once.
    const std::size_t count = onBack.size();
    for (std::size_t i = 0; i < count && i < onBack.size(); ++i) onBack[i].Invoke();
}

void Panel::Submit() {
    Selectable* button = defaultButton.get();
    if (button && button->IsInteractable() && button->gameObject().activeInHierarchy()) button->Click();
}

void Panel::Describe(TypeBuilder<Panel>& t) {
    DescribeImage(t);
    t.Field("claimsInput", &Panel::claimsInput).Field("onBack", &Panel::onBack).Field("defaultButton", &Panel::defaultButton);
    t.Handler("Show", &Panel::Show).Handler("Hide", &Panel::Hide).Handler("SetShown", &Panel::SetShown);
}

}  // namespace platform
