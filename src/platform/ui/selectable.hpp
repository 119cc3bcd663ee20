#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/render/sprite.hpp"

#include <memory>

namespace platform {


// A widget that reacts to a click: a press that goes down and comes up on it. While it is held down
// with the pointer over it, it shows its pressed look: its tree drawn at pressedScale about its pivot,
// and the Image of its own object showing pressedSprite when there is one.
// A widget that is not interactable still covers what lies below it, but does not react and is drawn
// with its graphic's colour multiplied by disabledTint.
class Selectable : public Component {
public:
    bool interactable = true;
    float pressedScale = 0.94f;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    std::shared_ptr<Sprite> pressedSprite;

    bool IsInteractable() const { return interactable && enabled; }
    bool ShowsPressed() const { return pressedLook && IsInteractable(); }
    float LookScale() const { return ShowsPressed() ? pressedScale : 1.0f; }
    // A disabled component is simply out of play; only an enabled one that refuses clicks looks greyed.
    Color LookTint() const { return !enabled || interactable ? Color{} : disabledTint; }

    // What a click does; the interface calls it only while the widget is interactable.
    virtual void Click() = 0;

protected:
    template <class T>
    static void DescribeSelectable(TypeBuilder<T>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Field("pressedScale", &Selectable::pressedScale)
            .Field("disabledTint", &Selectable::disabledTint)
            .Field("pressedSprite", &Selectable::pressedSprite);
    }

private:
    friend class UiSystem;
    bool pressedLook = false;
};

}  // namespace platform
