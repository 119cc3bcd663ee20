#pragma once

#include "platform/render/sprite.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect.hpp"

#include <memory>

namespace platform {


// A picture filling its widget's rectangle (a plain colour without a sprite). With preserveAspect the
// sprite keeps its proportions, as large as fits and centred. A Selectable on the same object may show
// its pressed sprite instead while it is pressed.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    // The part of `area` the picture covers.
    Rect DrawnRect(const Rect& area) const;

    void CollectDraws(UiDrawContext& ctx, const WidgetPlacement& placed) const override;

    static void Describe(TypeBuilder<Image>& t) { DescribeImage(t); }

protected:
    template <class T>
    static void DescribeImage(TypeBuilder<T>& t) {
        DescribeGraphic(t);
        t.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
    }
};

}  // namespace platform
