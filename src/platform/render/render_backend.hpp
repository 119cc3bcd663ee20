#pragma once

#include "platform/core/color.hpp"
#include "platform/core/vec2.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/render/texture_id.hpp"
#include "platform/render/texture_region.hpp"

#include <filesystem>
#include <span>

namespace platform {

class Sprite;
class TextRasterizer;

// One corner of a triangle, in output pixels from the top-left corner, y downwards.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// A sprite a pass is about to draw, `drawnPixels` long on its longer side.
struct SpriteRequest {
    const Sprite* sprite = nullptr;
    float drawnPixels = 0;
};

// What the renderer needs of a graphics library. The SDL implementation lives in platform/sdl; tests
// may use a recording one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // "opengl", "software", ...: reference pictures differ between renderers.
    virtual const char* Name() const = 0;
    // The drawable size in pixels now (it follows window resizes and high DPI).
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    virtual float PixelsPerPoint() const = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Instead of BeginFrame, for a frame nobody will see: caches age as they would, but nothing is
    // cleared, and the renderer sends no triangles and no Present until the next BeginFrame.
    virtual void BeginUndrawnFrame() = 0;
    // The sprite's picture for drawing it `drawnPixels` pixels on its longer side. SVG is rasterised
    // at a size bucket near that, cached, so it stays sharp without rasterising every frame; PNG once.
    // Small pictures share textures, so that many sprites go in one draw call. No texture when the
    // picture cannot be decoded (logged once).
    virtual TextureRegion SpriteTexture(const Sprite& sprite, float drawnPixels) = 0;
    // The sprites a pass is about to ask SpriteTexture for, before it asks: a backend may make the
    // pictures it lacks all at once here, on several threads. What SpriteTexture then gives is the
    // same as without it.
    virtual void PrepareSprites(std::span<const SpriteRequest> requests) { (void)requests; }
    // Sprites the first frame is likely to draw, known before that frame starts: a backend still
    // getting ready to draw may decode their pictures meanwhile, on other threads, and returns at once.
    // What SpriteTexture then gives is the same as without it.
    virtual void DecodeAhead(std::span<const SpriteRequest> requests) { (void)requests; }
    // Triangles (three indices each) with straight alpha blending; kNoTexture fills with the colours.
    virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    // The picture drawn since BeginFrame. Call it before Present: afterwards the buffer is undefined.
    virtual PixelBuffer ReadPixels() = 0;
    virtual void Present() = 0;
    // The pixels as the bytes of a PNG file; empty, with the reason in `error`, when they cannot be
    // encoded.
    virtual std::string EncodePng(const PixelBuffer& pixels, std::string& error) = 0;

    virtual TextRasterizer& Text() = 0;
};

}  // namespace platform
