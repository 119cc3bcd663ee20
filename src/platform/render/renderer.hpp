#pragma once

#include "platform/core/color.hpp"
#include "platform/core/frame_hook.hpp"
#include "platform/core/mat4.hpp"
#include "platform/core/service.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/screen.hpp"

#include <array>
#include <filesystem>
#include <vector>

namespace platform {

class Camera;
class Renderable;
class TextRasterizer;
class World;
class WorldBatch;

// Draws a world: the world pass (sprites and particles seen by the main camera, through its
// projection x view matrix), then the screen pass (the interface), then the overlay pass (platform
// screens such as ads). Hidden objects and disabled components draw nothing. Within the world pass,
// lower sortingOrder is drawn first and equal orders keep creation order; the two other passes order
// their quads by sortOrder, then submission.
//
// It joins the frame as a hook: its Render phase draws the three passes into the back buffer. The
// runner then reads pixels or saves a screenshot if it wants to, and calls EndFrame() to present.
// A frame that nobody sees (a headless frame that is not captured) need not be rasterised: with
// `rasterise` off the passes still run and every source is asked for its quads, but no sprite is
// rasterised into a texture and no triangle reaches the backend.
class Renderer : public Service, public FrameHook {
public:
    Renderer(World& world, RenderBackend& backend);
    ~Renderer() override;

    // Fills the screen before the world pass when no camera is found (a camera brings its own colour),
    // and the bars beside a camera's viewport that is narrower than the screen.
    Color clearColor{0, 0, 0, 1};
    // Whether the frames from the next BeginFrame on are drawn into the back buffer and presented.
    bool rasterise = true;

    // The whole picture of a frame: BeginFrame, then the three passes.
    void Render(World&) override;
    void DrawFrame();

    void BeginFrame();
    void WorldPass();
    void ScreenPass();
    void OverlayPass();
    // Shows the frame.
    void EndFrame();
    // Hands the backend, before a frame, the sprites its world and screen passes would draw as the world
    // stands now (see RenderBackend::DecodeAhead). The screen sources are asked for their pictures only:
    // no text is rasterised.
    void DecodeAhead();

    // The frame drawn so far (before EndFrame). A frame that was not rasterised is drawn again first,
    // as the world stands now.
    PixelBuffer ReadPixels();
    // ReadPixels written as a PNG; false, with the reason in `error` when given, when it cannot be
    // written. A file that could not be written whole is not left behind.
    bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

    // Sources asked for quads every frame while their pass is drawn. The source must outlive its
    // registration (remove it in its destructor).
    void AddScreenSource(DrawSource& source);
    void RemoveScreenSource(DrawSource& source);
    void AddOverlaySource(DrawSource& source);
    void RemoveOverlaySource(DrawSource& source);
    // One-frame quads: drawn with the pass's sources, then cleared. They count as submitted before the
    // sources' quads.
    DrawList& ScreenList() { return screenList; }
    DrawList& OverlayList() { return overlayList; }

    TextRasterizer& Text();
    RenderBackend& Backend() { return backend; }

    // What the last frame cost: its quads and the batches they went to the backend in (or would have,
    // when it was not rasterised).
    struct Stats {
        int quads = 0;
        int drawCalls = 0;
    };
    const Stats& LastFrameStats() const { return stats; }

private:
    void CollectScreenList(const std::vector<DrawSource*>& sources, DrawList& list);
    void DrawScreenList(std::vector<DrawSource*>& sources, DrawList& list);
    // Tell the backend which sprites a pass is about to draw, in the order it will ask for them.
    void PrepareWorldSprites(const WorldBatch& batch, float pixelsPerUnit);
    // Append to spriteRequests, in drawing order.
    void AddWorldRequests(const WorldBatch& batch, float pixelsPerUnit);
    void AddScreenRequests(const DrawList& list);
    void CollectWorld(WorldBatch& batch) const;
    // Output pixels per world unit through the camera, for picking the raster size of sprites.
    float PixelsPerUnit(const Mat4& clip, float viewportHeight) const;
    Vec2 OutputSize() const;
    void FillOutside(const ScreenArea& viewport);
    void PrepareScreenSprites(const DrawList& list);
    void QueueScreenQuad(const DrawQuad& quad);
    void RefreshScreen();
    std::vector<const Renderable*> VisibleRenderables() const;
    // Consecutive quads with the same texture go to the backend as one call.
    void Queue(TextureId texture, const std::array<Vertex, 4>& corners);
    void Flush();

    World& world;
    RenderBackend& backend;
    std::vector<DrawSource*> screenSources;
    std::vector<DrawSource*> overlaySources;
    DrawList screenList;
    DrawList overlayList;
    Stats stats;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::size_t> order;
    std::vector<SpriteRequest> spriteRequests;
    TextureId pendingTexture = kNoTexture;
    bool frameRasterised = false;
};

}  // namespace platform
