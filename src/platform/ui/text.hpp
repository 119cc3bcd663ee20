#pragma once

#include "platform/render/font.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/text_style.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class TextRasterizer;

// A label. Its UTF-8 text is split into lines at '\n' and, with wrap, between words where a line would
// be wider than the rectangle; the lines are placed by alignment. fontSize is in canvas units, so the
// text keeps its proportion to the canvas at every screen size; the glyphs are rasterised at the pixel
// size they are shown at (the object's own scale aside, which scales the picture). Colours: `color`
// times the gradient's colours when it is enabled. An optional outline and drop shadow keep light text
// readable over a light background. Texts take no presses unless raycastTarget is set.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // A font of the assets folder; none for the default font.
    std::shared_ptr<const Font> font;
    float fontSize = 40;
    TextGradient gradient;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;

    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 3;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{4, -4};

    // The lines as laid out for a font at `pixelSize` in `widthPixels` (cached until an input changes).
    const std::vector<std::string>& Lines(TextRasterizer& rasterizer, const std::string& fontPath, int pixelSize,
                                          float widthPixels) const;

    void CollectDraws(UiDrawContext& ctx, const WidgetPlacement& placed) const override;

    static void Describe(TypeBuilder<Text>& t);

private:
    struct LineCache {
        std::string text;
        std::string fontPath;
        int pixelSize = 0;
        float width = -1;
        bool wrap = true;
        std::vector<std::string> lines;
    };
    mutable LineCache cache;
};

}  // namespace platform
