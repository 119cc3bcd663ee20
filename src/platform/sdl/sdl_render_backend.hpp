#pragma once

#include "platform/render/fill_plan.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/sdl/display_options.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace platform {

class OffscreenFrameQueue;
class SdlTextRasterizer;
class SdlTextureCache;
class SpriteDecodeBatch;
class SdlWindow;

// RenderBackend over an SDL_Renderer: every quad goes through SDL_RenderGeometry. Retained (see
// DisplayOptions), a frame's draws are kept until it is read or shown, and drawn into the picture of the
// frame before only where they differ from that frame's. A frame that changes nothing on screen is not
// shown again. The software renderer keeps the picture in the window's own pixels and shows only the
// part that changed; the accelerated one keeps it in a texture and shows it whole.
// With DisplayOptions::rendererAtFirstUse the renderer is made by the first call that draws or makes a
// texture, and pictures asked for by DecodeAhead are decoded on worker threads until then.
class SdlRenderBackend : public RenderBackend {
public:
    // Throws std::runtime_error when no renderer can be created (from the first use, when deferred).
    SdlRenderBackend(SdlWindow& window, const DisplayOptions& options);
    ~SdlRenderBackend() override;

    // Makes the renderer, unless it is made already.
    void Open();
    bool Opened() const { return renderer != nullptr; }

    // Empty until the renderer is made.
    const char* Name() const override { return name.c_str(); }
    int OutputWidth() const override;
    int OutputHeight() const override;
    float PixelsPerPoint() const override;

    void BeginFrame(Color clear) override;
    void BeginUndrawnFrame() override;
    TextureRegion SpriteTexture(const Sprite& sprite, float drawnPixels) override;
    void PrepareSprites(std::span<const SpriteRequest> requests) override;
    void DecodeAhead(std::span<const SpriteRequest> requests) override;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    PixelBuffer ReadPixels() override;
    void Present() override;
    std::string EncodePng(const PixelBuffer& pixels, std::string& error) override;
    TextRasterizer& Text() override;

    SDL_Renderer* Handle();
    SdlTextureCache& Textures();
    SdlTextRasterizer& SdlText();

    // Retained: whether the last frame shown was drawn whole, and how many of its pixels were drawn.
    bool LastFrameDrawnWhole() const { return drawnWhole; }
    std::int64_t LastFrameDrawnPixels() const { return drawnPixels; }
    // How many presents reached the display; one whose picture the window already shows does not.
    std::uint64_t FramesShown() const { return framesShown; }
    // With a planned fill: the on-screen area of the last frame's rectangles as drawn, and before the
    // plan left out what nobody sees.
    const FillPlan& LastFillPlan() const { return fillPlan; }

private:
    // A box of output pixels.
    struct PixelArea {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };
    // One DrawTriangles of a retained frame.
    struct DrawCall {
        TextureId texture = kNoTexture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    void Submit(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void DrawRetained();
    void ClearKeptArea(const SDL_Rect& area);
    PixelBuffer ReadTarget();
    bool KeepPicture();
    bool KeepPictureInTexture(bool lost);
    bool MustDrawWhole() const;
    void DrawCalls(const std::vector<DrawCall>& list);
    void ShowOnWindowSurface(bool whole);
    void DrawPlanned(const std::vector<DrawCall>& list);
    void SubmitOpaque(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices);
    bool OpaqueEverywhere(TextureId texture, std::span<const Vertex> vertices) const;
    void DrawFrameOnce();
    void FlushOffscreen();
    static int WatchResets(void* self, SDL_Event* event);

    SdlWindow& window;
    const DisplayOptions options;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteDecodeBatch> ahead;  // decoding while the renderer is not made yet
    std::string name;
    std::unique_ptr<SdlTextureCache> textures;
    std::unique_ptr<SdlTextRasterizer> text;
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<Vertex> clippedVertices;
    std::vector<int> clippedIndices;
    std::vector<Vertex> bandedVertices;  // the clipped ones cut into bands, where SDL's integers would overflow
    std::vector<int> bandedIndices;
    bool clipToScreen = false;
    bool planFill = false;
    bool opaqueUnblended = false;
    std::unique_ptr<OffscreenFrameQueue> offscreenFrames;  // headless OpenGL: presenting alone hands the driver nothing
    void* offscreenContext = nullptr;                     // and the context its fences belong to
    FillPlan fillPlan;
    std::vector<TriangleBatch> batches;
    bool reportedGeometryError = false;

    bool retained = false;
    bool watchingResets = false;
    // The software renderer draws into the window's own pixels, which keep the picture between frames.
    bool keptOnWindowSurface = false;
    bool windowSurfaceKept = false;  // the window's pixels hold the picture of the last frame drawn
    SDL_Texture* kept = nullptr;     // otherwise, the picture of the last frame drawn
    int keptWidth = 0;
    int keptHeight = 0;
    std::atomic<bool> keptLost{false};  // the driver dropped render targets, or the window its pixels
    std::atomic<bool> exposed{false};   // the display lost what the window showed
    PixelArea drawnArea;                // what the last frame drawn redrew
    std::vector<DrawCall> calls;        // this frame's
    std::vector<DrawCall> shown;        // those the kept picture shows
    Color clear{};
    Color shownClear{};
    std::uint64_t shownTextureChanges = 0;
    bool frameDrawn = false;  // this frame's calls are in the kept picture (or, not retained, drawn)
    bool drawnWhole = false;
    std::int64_t drawnPixels = 0;
    std::uint64_t framesShown = 0;
};

}  // namespace platform
