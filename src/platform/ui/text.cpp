#include "platform/ui/text.hpp"

#include "platform/core/maths.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/text_rasterizer.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/widget_placement.hpp"

#include <cmath>

namespace platform {

namespace {
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find(by, from)) != std::string::npos; from = at + 1) parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

// How far a quad's size may be from its picture's for the picture to count as drawn 1:1.
constexpr float kOneToOne = 0.01f;
constexpr float kUpright = 1e-3f;  // degrees

// A picture drawn at its own pixel size and upright lands on whole pixels: its texels then meet the
// screen's pixels one to one, and filtering leaves the glyphs sharp. A scaled or turned one keeps its
// place. Whether the quad was moved.
bool SnapToPixels(DrawQuad& quad, const TextRun& picture) {
    const Vec2 size{static_cast<float>(picture.width), static_cast<float>(picture.height)};
    if (std::abs(quad.rotation) > kUpright || std::abs(quad.size.x - size.x) > kOneToOne ||
        std::abs(quad.size.y - size.y) > kOneToOne)
        return false;
    quad.position = {std::floor(quad.position.x + 0.5f), std::floor(quad.position.y + 0.5f)};
    quad.size = size;
    quad.rotation = 0;
    return true;
}

// Which fraction of the free space goes before the text: 0 at the start, 0.5 centred, 1 at the end.
float Horizontal(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float FromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace

const std::vector<std::string>& Text::Lines(TextRasterizer& rasterizer, const std::string& fontPath, int pixelSize,
                                            float widthPixels) const {
    if (cache.text == text && cache.fontPath == fontPath && cache.pixelSize == pixelSize &&
        cache.width == widthPixels && cache.wrap == wrap)
        return cache.lines;
    cache = {text, fontPath, pixelSize, widthPixels, wrap, {}};
    for (const std::string& paragraph : Split(text, '\n')) {
        if (!wrap) {
            cache.lines.push_back(paragraph);
            continue;
        }
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && rasterizer.Measure(fontPath, pixelSize, longer).x > widthPixels) {
                cache.lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        cache.lines.push_back(line);
    }
    return cache.lines;
}

void Text::CollectDraws(UiDrawContext& ctx, const WidgetPlacement& placed) const {
    if (!ctx.text || text.empty()) return;
    const int pixelSize = static_cast<int>(std::lround(fontSize * ctx.canvasScale));
    if (pixelSize <= 0) return;
    const std::string fontPath = font ? font->File().string() : std::string();
    const Rect area = placed.rect;
    const auto& lines = Lines(*ctx.text, fontPath, pixelSize, area.Size().x * ctx.canvasScale);
    const FontMetrics metrics = ctx.text->Metrics(fontPath, pixelSize);

    // Layout in canvas units: one rasterised pixel is 1 / canvasScale of a unit.
    const float unit = 1 / ctx.canvasScale;
    const float lineStep = static_cast<float>(metrics.lineSkip) * lineSpacing * unit;
    const float lineHeight = static_cast<float>(metrics.ascent + metrics.descent) * unit;
    const float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + lineHeight;
    const float blockTop = area.max.y - (area.Size().y - blockHeight) * FromTop(alignment);

    const Color top = color * (gradient.enabled ? gradient.top : Color{}) * placed.tint;
    const Color bottom = color * (gradient.enabled ? gradient.bottom : Color{}) * placed.tint;
    auto colourAt = [&](float y) { return Lerp(top, bottom, blockHeight > 0 ? (blockTop - y) / blockHeight : 0); };

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        auto run = ctx.text->Rasterize(fontPath, pixelSize, lines[i]);
        if (!run || run->width <= 0) continue;
        Vec2 size{static_cast<float>(run->width) * unit, static_cast<float>(run->height) * unit};
        float lineTop = blockTop - lineStep * static_cast<float>(i);
        float left = area.min.x + (area.Size().x - size.x) * Horizontal(alignment);
        Rect box{{left, lineTop - size.y}, {left + size.x, lineTop}};

        auto picture = [&](const std::shared_ptr<const TextRun>& of, Rect where) {
            DrawQuad quad = placed.Quad(where, ctx.screen);
            quad.texture = of;
            quad.sortOrder = ctx.sortOrder;
            return quad;
        };
        DrawQuad glyphs = picture(run, box);
        const bool snapped = SnapToPixels(glyphs, *run);
        // Shadow and outline are one colour each and take the text's alpha, so that they fade with it.
        const Color fade{1, 1, 1, top.a};
        if (shadow) {
            DrawQuad below = picture(run, {box.min + shadowOffset, box.max + shadowOffset});
            SnapToPixels(below, *run);
            ctx.list.Add(std::move(below.SetColor(shadowColor * fade)));
        }
        auto around = outline ? ctx.text->RasterizeOutline(fontPath, pixelSize, lines[i], outlineWidth * ctx.canvasScale)
                              : nullptr;
        if (around) {
            const float margin = static_cast<float>(around->margin);
            DrawQuad ring = picture(around, {box.min - Vec2{margin, margin} * unit, box.max + Vec2{margin, margin} * unit});
            // Placed from the glyphs' own whole pixels, so that rounding cannot set the two a pixel apart.
            if (snapped) {
                ring.position = glyphs.position - Vec2{margin, margin};
                ring.size = {static_cast<float>(around->width), static_cast<float>(around->height)};
                ring.rotation = 0;
            }
            ctx.list.Add(std::move(ring.SetColor(outlineColor * fade)));
        }
        ctx.list.Add(std::move(glyphs.SetVerticalGradient(colourAt(box.max.y), colourAt(box.min.y))));
    }
}

void Text::Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("gradient", &Text::gradient)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadow", &Text::shadow)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset);
}

}  // namespace platform
