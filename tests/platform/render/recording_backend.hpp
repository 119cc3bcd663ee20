#pragma once

#include "platform/render/render_backend.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_rasterizer.hpp"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// A backend that draws nothing and keeps every call, for tests of what the renderer sends and in
// which order. A sprite's texture id is its sprite id, so draws can be traced back to sprites.
class RecordingBackend : public RenderBackend, public TextRasterizer {
public:
    struct Call {
        TextureId texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    int width = 540;
    int height = 960;
    std::vector<Call> calls;
    std::vector<float> spriteRequests;  // drawn pixel sizes asked for
    std::vector<const Sprite*> spritesAsked;
    // Each PrepareSprites call's sprites and sizes, and how many SpriteTexture calls came before it.
    struct Preparation {
        std::vector<const Sprite*> sprites;
        std::vector<float> drawnPixels;
        std::size_t askedBefore = 0;
    };
    std::vector<Preparation> preparations;
    std::vector<Preparation> decodedAhead;  // each DecodeAhead call's
    int presents = 0;
    int undrawnFrames = 0;

    const char* Name() const override { return "recording"; }
    int OutputWidth() const override { return width; }
    int OutputHeight() const override { return height; }
    float PixelsPerPoint() const override { return 1; }
    void BeginFrame(Color) override { calls.clear(); }
    void BeginUndrawnFrame() override {
        calls.clear();
        ++undrawnFrames;
    }
    // Each sprite's picture is the right half of its own texture, so tests see the mapping of quad
    // texture coordinates into the region.
    TextureRegion SpriteTexture(const Sprite& sprite, float drawnPixels) override {
        spriteRequests.push_back(drawnPixels);
        spritesAsked.push_back(&sprite);
        return {static_cast<TextureId>(sprite.Id()), {0.5f, 0, 1, 1}};
    }
    void PrepareSprites(std::span<const SpriteRequest> requests) override { preparations.push_back(Named(requests)); }
    void DecodeAhead(std::span<const SpriteRequest> requests) override { decodedAhead.push_back(Named(requests)); }
    void DrawTriangles(TextureId texture, std::span<const Vertex> v, std::span<const int> i) override {
        calls.push_back({texture, {v.begin(), v.end()}, {i.begin(), i.end()}});
    }
    PixelBuffer ReadPixels() override { return {}; }
    void Present() override { ++presents; }
    std::string EncodePng(const PixelBuffer&, std::string& error) override {
        error = "the recording backend makes no pictures";
        return {};
    }
    TextRasterizer& Text() override { return *this; }

    // Texts are 10 pixels a byte wide and 20 high, on texture 1000 + the run's number.
    std::shared_ptr<const TextRun> Rasterize(const std::string& font, int size, std::string_view utf8) override {
        auto run = std::make_shared<TextRun>();
        run->text = std::string(utf8);
        run->fontPath = font;
        run->pixelSize = size;
        run->width = 10 * static_cast<int>(utf8.size());
        run->height = 20;
        run->texture = static_cast<TextureId>(1000 + runs++);
        return run;
    }
    // An outline reaches its width, rounded up, past the run on every side, on texture 2000 + its number.
    std::shared_ptr<const TextRun> RasterizeOutline(const std::string& font, int size, std::string_view utf8,
                                                    float widthPixels) override {
        auto outline = std::make_shared<TextRun>(*Rasterize(font, size, utf8));
        --runs;
        outline->margin = static_cast<int>(std::ceil(widthPixels));
        outline->width += 2 * outline->margin;
        outline->height += 2 * outline->margin;
        outline->texture = static_cast<TextureId>(2000 + outlines++);
        return outline;
    }
    int TextsRasterised() const { return runs + outlines; }
    Vec2 Measure(const std::string&, int, std::string_view utf8) override {
        return {10.0f * static_cast<float>(utf8.size()), 20};
    }
    FontMetrics Metrics(const std::string&, int) override { return {16, 4, 22}; }
    const std::string& DefaultFontPath() const override { return font; }
    void SetDefaultFontPath(std::string path) override { font = std::move(path); }

    // Every quad drawn this frame (four vertices each), flattened over the calls in order.
    struct Quad {
        TextureId texture;
        Vertex corners[4];
    };
    std::vector<Quad> Quads() const {
        std::vector<Quad> out;
        for (const Call& c : calls)
            for (std::size_t q = 0; q + 3 < c.vertices.size(); q += 4)
                out.push_back({c.texture, {c.vertices[q], c.vertices[q + 1], c.vertices[q + 2], c.vertices[q + 3]}});
        return out;
    }

private:
    Preparation Named(std::span<const SpriteRequest> requests) const {
        Preparation p;
        for (const SpriteRequest& r : requests) {
            p.sprites.push_back(r.sprite);
            p.drawnPixels.push_back(r.drawnPixels);
        }
        p.askedBefore = spriteRequests.size();
        return p;
    }

    std::string font = "test.ttf";
    int runs = 0;
    int outlines = 0;
};

// Claims to be a 4x4 PNG, but nothing after its header decodes.
inline std::string BrokenPng() {
    static constexpr char kBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04\x08\x06\0\0\0garbage";
    return std::string(kBytes, sizeof kBytes - 1);
}

// A tiny SVG of the given pixel size, one colour.
inline std::string SolidSvg(int width, int height, const char* fill = "#ff0000") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\"><rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
           fill + "\"/></svg>";
}

}  // namespace platform::testing
