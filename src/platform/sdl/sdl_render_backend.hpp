#pragma once

#include "platform/render/render_backend.hpp"
#include "platform/sdl/display_options.hpp"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;

namespace platform {

class SdlTextRasterizer;
class SdlTextureCache;
class SdlWindow;

// RenderBackend over an SDL_Renderer: every quad goes through SDL_RenderGeometry.
class SdlRenderBackend : public RenderBackend {
public:
    // Throws std::runtime_error when no renderer can be created.
    SdlRenderBackend(SdlWindow& window, const DisplayOptions& options);
    ~SdlRenderBackend() override;

    const char* Name() const override { return name.c_str(); }
    int OutputWidth() const override;
    int OutputHeight() const override;
    float PixelsPerPoint() const override;

    void BeginFrame(Color clear) override;
    void BeginUndrawnFrame() override;
    TextureRegion SpriteTexture(const Sprite& sprite, float drawnPixels) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    PixelBuffer ReadPixels() override;
    void Present() override;
    std::string EncodePng(const PixelBuffer& pixels, std::string& error) override;
    TextRasterizer& Text() override;

    SDL_Renderer* Handle() const { return renderer; }
    SdlTextureCache& Textures() { return *textures; }
    SdlTextRasterizer& SdlText() { return *text; }

private:
    SdlWindow& window;
    SDL_Renderer* renderer = nullptr;
    std::string name;
    std::unique_ptr<SdlTextureCache> textures;
    std::unique_ptr<SdlTextRasterizer> text;
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<Vertex> clippedVertices;
    std::vector<int> clippedIndices;
    bool clipToScreen = false;
    bool reportedGeometryError = false;
};

}  // namespace platform
