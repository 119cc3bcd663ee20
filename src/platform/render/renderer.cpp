/*
 * Draws a frame in three passes, world, screen and overlay, each turning its quads into triangles
 * in output pixels. Quads go through Queue, which gathers neighbours of the same texture into one
 * batch, and Flush hands the batch to the backend; every pass ends with a Flush, so no batch
 * crosses into the next. BeginFrame fixes in frameRasterised whether this frame is really drawn;
 * otherwise the passes still collect and count, but ask for no sprite pictures and send no
 * triangles. The vectors for requests, order and vertices are shared between passes and refilled
 * by each.
 */
#include "platform/render/renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/maths.hpp"
#include "platform/core/output_file.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderable.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_run.hpp"
#include "platform/render/world_batch.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Texture coordinates of the corners in DrawQuad::Corner order.
std::array<Vec2, 4> Corners(const UvRect& uv) {
    return {Vec2{uv.u0, uv.v0}, Vec2{uv.u1, uv.v0}, Vec2{uv.u1, uv.v1}, Vec2{uv.u0, uv.v1}};
}

// Straight alpha blending leaves the screen as it was under a quad whose corners are all fully
// transparent: such a quad (a shade faded out, a picture tinted invisible) would cost its whole area
// in fill and draw nothing.
bool Invisible(const std::array<Color, 4>& colors) {
    return std::all_of(colors.begin(), colors.end(), [](const Color& c) { return c.a <= 0; });
}

// A screen quad's longer side on screen, which picks its sprite's raster size.
float DrawnPixels(const DrawQuad& quad) {
    return std::max(std::abs(quad.size.x * quad.scale.x), std::abs(quad.size.y * quad.scale.y));
}
}  // namespace

// Fills in the Screen service at once, so it can be read before the first frame. The world then
// calls Render through the hook until the destructor removes it, so the world must outlive the
// renderer.
Renderer::Renderer(World& world, RenderBackend& backend) : world(world), backend(backend) {
    RefreshScreen();
    world.AddHook(*this, FramePhase::Render);
}

Renderer::~Renderer() { world.RemoveHook(*this); }

void Renderer::RefreshScreen() {
    Screen& screen = world.GetOrAddService<Screen>();
    screen.width = backend.OutputWidth();
    screen.height = backend.OutputHeight();
    screen.pixelsPerPoint = backend.PixelsPerPoint();
}

void Renderer::Render(World&) { DrawFrame(); }

void Renderer::DrawFrame() {
    BeginFrame();
    WorldPass();
    ScreenPass();
    OverlayPass();
}

void Renderer::BeginFrame() {
    stats = {};
    // Copied once per frame: a change of `rasterise` halfway through takes effect at the next
    // BeginFrame, and EndFrame presents only what was begun as a drawn frame.
    frameRasterised = rasterise;
    if (frameRasterised) {
        const Camera* camera = Camera::main(world);
        backend.BeginFrame(camera ? camera->backgroundColor : clearColor);
    } else {
        backend.BeginUndrawnFrame();
    }
    // Once the backend has started the frame, which may be where it makes its renderer.
    RefreshScreen();
}

void Renderer::EndFrame() {
    if (frameRasterised) backend.Present();
}

// Gathers the requests that the world and screen passes would make, without drawing. The overlay
// sources are not asked. As in WorldPass, no main camera means no world sprites.
void Renderer::DecodeAhead() {
    spriteRequests.clear();
    if (const Camera* camera = Camera::main(world)) {
        WorldBatch batch;
        CollectWorld(batch);
        AddWorldRequests(batch, PixelsPerUnit(camera->projectionMatrix() * camera->worldToCameraMatrix(),
                                              camera->Viewport(OutputSize()).size.y));
    }
    DrawList screen;
    // A local list, so that nothing collected here remains in screenList for the next ScreenPass
    // to draw.
    screen.picturesOnly = true;
    CollectScreenList(screenSources, screen);
    AddScreenRequests(screen);
    if (!spriteRequests.empty()) backend.DecodeAhead(spriteRequests);
}

// After an undrawn frame there is no picture to read, so the frame is drawn again with `rasterise`
// forced on, and the setting is then put back. frameRasterised stays true, so a second call in the
// same frame reads without redrawing and EndFrame will present. The redraw asks every source for
// its quads again.
PixelBuffer Renderer::ReadPixels() {
    if (!frameRasterised) {
        const bool wanted = rasterise;
        rasterise = true;
        DrawFrame();
        rasterise = wanted;
    }
    return backend.ReadPixels();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
    std::string problem;
    const std::string png = backend.EncodePng(ReadPixels(), problem);
    // An empty PNG skips the write, so `problem` still holds the encoder's reason; otherwise it
    // holds the one from the write.
    if (!png.empty() && OutputFile::WriteWhole(file.string(), png, problem)) return true;
    if (error) *error = problem;
    return false;
}

TextRasterizer& Renderer::Text() { return backend.Text(); }

// Sources are kept as plain pointers and not owned: each must be removed before it is destroyed.
// One added twice is asked twice, and a single removal takes out both entries.
void Renderer::AddScreenSource(DrawSource& source) { screenSources.push_back(&source); }
void Renderer::RemoveScreenSource(DrawSource& source) { std::erase(screenSources, &source); }
void Renderer::AddOverlaySource(DrawSource& source) { overlaySources.push_back(&source); }
void Renderer::RemoveOverlaySource(DrawSource& source) { std::erase(overlaySources, &source); }

void Renderer::Queue(TextureId texture, const std::array<Vertex, 4>& corners) {
    // Must come before pendingTexture changes, because Flush draws the waiting triangles with the
    // old texture.
    if (texture != pendingTexture) Flush();
    pendingTexture = texture;
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    // Two triangles sharing the diagonal from corner 0 to corner 2. For the third quad of a batch
    // `base` is 8, giving 8, 9, 10 and 8, 10, 11.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    ++stats.quads;
}

void Renderer::Flush() {
    if (!indices.empty()) {
        if (frameRasterised) backend.DrawTriangles(pendingTexture, vertices, indices);
        ++stats.drawCalls;
    }
    vertices.clear();
    indices.clear();
}

std::vector<const Renderable*> Renderer::VisibleRenderables() const {
    std::vector<const Renderable*> found;
    for (const auto& object : world.Objects()) {
        if (!object->activeInHierarchy() || object->IsDestroyed()) continue;
        for (const auto& component : object->Components())
            if (auto* r = dynamic_cast<const Renderable*>(component.get()); r && r->enabled) found.push_back(r);
    }
    // Creation indices differ between renderables, so the order is total and does not depend on
    // the order of objects in the world.
    std::stable_sort(found.begin(), found.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
    return found;
}

void Renderer::WorldPass() {
    const Camera* camera = Camera::main(world);
    if (!camera) return;
    const Mat4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const ScreenArea viewport = camera->Viewport(OutputSize());
    const float w = viewport.size.x, h = viewport.size.y;
    // Output rows run downwards from the top of the screen.
    const float left = viewport.origin.x, top = static_cast<float>(backend.OutputHeight()) - viewport.Max().y;
    const float pixelsPerUnit = PixelsPerUnit(clip, h);

    WorldBatch batch;
    CollectWorld(batch);
    // The whole pass is announced before the first SpriteTexture call, so the backend can make
    // missing pictures together.
    if (frameRasterised) PrepareWorldSprites(batch, pixelsPerUnit);
    for (const WorldQuad& quad : batch.Quads()) {
        if (Invisible(quad.colors)) continue;
        TextureRegion region;
        // A frame that is not rasterised needs no picture: its sprites are not rasterised either.
        if (quad.sprite && frameRasterised) {
            region = backend.SpriteTexture(*quad.sprite, quad.longestSide * pixelsPerUnit);
            // A sprite without a picture is left out; going on would fill its quad with plain
            // colour. A quad that names no sprite does get that fill.
            if (region.texture == kNoTexture) continue;
        }
        const std::array<Vec2, 4> uv = Corners(quad.uv);
        std::array<Vertex, 4> corners;
        for (int i = 0; i < 4; ++i) {
            Vec3 ndc = clip.TransformPoint(Vec3(quad.corners[i]));
            // Maps -1..1 onto the viewport: x -1 is its left edge and +1 its right, while y +1 is
            // its top row, hence the flipped sign.
            corners[i] = {{left + (ndc.x + 1) * 0.5f * w, top + (1 - ndc.y) * 0.5f * h}, quad.colors[i], region.Map(uv[i])};
        }
        Queue(region.texture, corners);
    }
    // Queued last, so that the bars cover any world quads that reach past the viewport.
    FillOutside(viewport);
    Flush();
}

Vec2 Renderer::OutputSize() const {
    return {static_cast<float>(backend.OutputWidth()), static_cast<float>(backend.OutputHeight())};
}

// The world reaches past a viewport narrower than the screen: the bars either side are painted over it.
void Renderer::FillOutside(const ScreenArea& viewport) {
    const Vec2 screen = OutputSize();
    const float top = screen.y - viewport.Max().y;
    auto bar = [&](float x0, float y0, float x1, float y1) {
        // Drops empty bars. On a 1000 x 500 screen with a viewport 800 wide starting at x 100 and
        // as high as the screen, only the bars 0..100 and 900..1000 remain.
        if (x1 <= x0 || y1 <= y0) return;
        Queue(kNoTexture, {Vertex{{x0, y0}, clearColor, {}}, Vertex{{x1, y0}, clearColor, {}},
                           Vertex{{x1, y1}, clearColor, {}}, Vertex{{x0, y1}, clearColor, {}}});
    };
    bar(0, 0, viewport.origin.x, screen.y);
    bar(viewport.Max().x, 0, screen.x, screen.y);
    // The side bars take the full height, so these two span just the viewport's width and no
    // corner is painted twice.
    bar(viewport.origin.x, 0, viewport.Max().x, top);
    bar(viewport.origin.x, top + viewport.size.y, viewport.Max().x, screen.y);
}

float Renderer::PixelsPerUnit(const Mat4& clip, float viewportHeight) const {
    // Clip space is 2 high, hence the half: an unrotated camera showing 10 units has 0.2 in
    // m[1][1], and 500 pixels of height give 50 pixels per unit. A turned camera spreads the scale
    // over both entries, so one alone would fall short.
    return 0.5f * viewportHeight * std::hypot(clip.m[1][0], clip.m[1][1]);
}

void Renderer::CollectWorld(WorldBatch& batch) const {
    for (const Renderable* renderable : VisibleRenderables()) renderable->CollectWorld(batch);
}

void Renderer::AddWorldRequests(const WorldBatch& batch, float pixelsPerUnit) {
    for (const WorldQuad& quad : batch.Quads())
        if (quad.sprite && !Invisible(quad.colors)) spriteRequests.push_back({quad.sprite, quad.longestSide * pixelsPerUnit});
}

void Renderer::PrepareWorldSprites(const WorldBatch& batch, float pixelsPerUnit) {
    spriteRequests.clear();
    AddWorldRequests(batch, pixelsPerUnit);
    backend.PrepareSprites(spriteRequests);
}

void Renderer::ScreenPass() { DrawScreenList(screenSources, screenList); }

void Renderer::OverlayPass() { DrawScreenList(overlaySources, overlayList); }

// The sources' quads, and `order` the drawing order of them.
void Renderer::CollectScreenList(const std::vector<DrawSource*>& sources, DrawList& list) {
    // A source may remove itself while collecting: walk a copy.
    std::vector<DrawSource*> asking = sources;
    for (DrawSource* source : asking) source->CollectDraws(list);
    // Sorting positions rather than the quads themselves: a quad is large and holds a shared texture.
    order.resize(list.quads.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so quads of equal sortOrder keep the order they were collected in: sort orders 1, 0,
    // 1 give positions 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&list](std::size_t a, std::size_t b) {
        return list.quads[a].sortOrder < list.quads[b].sortOrder;
    });
}

// `order` holds positions in this very list, so the list is cleared only after its quads are
// queued. Clearing also releases the shared textures and leaves the list empty for the next
// collection, which appends.
void Renderer::DrawScreenList(std::vector<DrawSource*>& sources, DrawList& list) {
    CollectScreenList(sources, list);
    if (frameRasterised) PrepareScreenSprites(list);
    for (std::size_t i : order) QueueScreenQuad(list.quads[i]);
    Flush();
    list.Clear();
}

void Renderer::PrepareScreenSprites(const DrawList& list) {
    spriteRequests.clear();
    AddScreenRequests(list);
    backend.PrepareSprites(spriteRequests);
}

void Renderer::AddScreenRequests(const DrawList& list) {
    // Relies on `order` having been filled by CollectScreenList for this same list.
    for (std::size_t i : order) {
        const DrawQuad& quad = list.quads[i];
        const auto* sprite = std::get_if<std::shared_ptr<const Sprite>>(&quad.texture);
        if (sprite && *sprite && !Invisible(quad.colors)) spriteRequests.push_back({sprite->get(), DrawnPixels(quad)});
    }
}

void Renderer::QueueScreenQuad(const DrawQuad& quad) {
    if (Invisible(quad.colors)) return;
    TextureRegion region;
    if (auto* sprite = std::get_if<std::shared_ptr<const Sprite>>(&quad.texture)) {
        // Unlike in the world pass, a null sprite here draws nothing. A quad holding neither a
        // sprite nor a text run goes on to be filled with its colours.
        if (!*sprite) return;
        if (frameRasterised) {
            region = backend.SpriteTexture(**sprite, DrawnPixels(quad));
            if (region.texture == kNoTexture) return;
        }
    } else if (auto* run = std::get_if<std::shared_ptr<const TextRun>>(&quad.texture)) {
        if (!*run || (*run)->texture == kNoTexture) return;
        region.texture = (*run)->texture;
    }
    // The pivot is a fraction of the unscaled quad: one of 100 x 40 at (10, 20) with pivot (0.5,
    // 0.5) turns about (60, 40).
    const Vec2 pivot{quad.position.x + quad.size.x * quad.pivot.x, quad.position.y + quad.size.y * quad.pivot.y};
    const Vec2 rect[4] = {quad.position,
                          {quad.position.x + quad.size.x, quad.position.y},
                          quad.position + quad.size,
                          {quad.position.x, quad.position.y + quad.size.y}};
    const std::array<Vec2, 4> uv = Corners(quad.uv);
    // y grows downwards here, so a counter-clockwise turn on screen is a negative angle.
    std::array<Vertex, 4> corners;
    for (int i = 0; i < 4; ++i) {
        // Scaled before the turn, so the scale follows the quad's own axes. In that example a
        // scale of 2 moves the first corner from (-50, -20) off the pivot to (-100, -40).
        Vec2 d{(rect[i].x - pivot.x) * quad.scale.x, (rect[i].y - pivot.y) * quad.scale.y};
        corners[i] = {pivot + Rotate(d, -quad.rotation), quad.colors[i], region.Map(uv[i])};
    }
    Queue(region.texture, corners);
}

}  // namespace platform
