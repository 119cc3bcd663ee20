#include "platform/sdl/sdl_render_backend.hpp"

#include "platform/core/log.hpp"
#include "platform/render/triangle_clip.hpp"
#include "platform/sdl/module_pin.hpp"
#include "platform/sdl/offscreen_frame_queue.hpp"
#include "platform/sdl/sdl_image_library.hpp"
#include "platform/sdl/sdl_text_rasterizer.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/software_gl.hpp"
#include "platform/sdl/sprite_decode_batch.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {
// An SDL stream that appends what is written to a string, for encoding files in memory.
SDL_RWops* MemoryWriter(std::string& into) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &into;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    // The string only grows at its end, which is the one place a seek may go.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        const Sint64 target = whence == RW_SEEK_SET ? offset : size + offset;
        return target == size ? size : SDL_SetError("cannot seek inside a memory writer");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameVertex(const Vertex& a, const Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
           SameColor(a.color, b.color);
}

// The pixels a set of triangles can touch, as a box of output pixels.
class Reach {
public:
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    template <class Vertices>
    void AddAll(const Vertices& vertices) {
        for (const Vertex& v : vertices) Add(v.position);
    }
    // Within the output, a pixel to spare on each side; empty when nothing reaches the output.
    SDL_Rect Pixels(int width, int height) const {
        if (x0 > x1) return {0, 0, 0, 0};
        const int left = std::max(0, static_cast<int>(std::floor(std::max(x0, -1.0f))) - 1);
        const int top = std::max(0, static_cast<int>(std::floor(std::max(y0, -1.0f))) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil(std::min(x1, static_cast<float>(width)))) + 1);
        const int bottom = std::min(height, static_cast<int>(std::ceil(std::min(y1, static_cast<float>(height)))) + 1);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }

private:
    float x0 = std::numeric_limits<float>::infinity();
    float y0 = std::numeric_limits<float>::infinity();
    float x1 = -std::numeric_limits<float>::infinity();
    float y1 = -std::numeric_limits<float>::infinity();
};

// Adds where the triangles of `now` differ from those of `before`, at both their old and new places.
template <class Call>
void AddDifferences(const Call& before, const Call& now, Reach& reach) {
    if (before.texture != now.texture || before.indices != now.indices || before.vertices.size() != now.vertices.size()) {
        reach.AddAll(before.vertices);
        reach.AddAll(now.vertices);
        return;
    }
    for (std::size_t t = 0; t + 2 < now.indices.size(); t += 3) {
        const int corners[3] = {now.indices[t], now.indices[t + 1], now.indices[t + 2]};
        bool same = true;
        for (int i : corners) same = same && SameVertex(before.vertices[i], now.vertices[i]);
        if (same) continue;
        for (int i : corners) {
            reach.Add(before.vertices[i].position);
            reach.Add(now.vertices[i].position);
        }
    }
}

// Whether the display driver hands SDL a window's pixels to write itself. Wayland's and the console's
// do not: there SDL can only show a software picture through a GPU texture.
bool WindowsHaveTheirOwnPixels() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name(driver);
    return name == "x11" || name == "offscreen" || name == "windows" || name == "cocoa";
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // Left to itself, SDL shows a software renderer's picture through an OpenGL texture: a software
    // OpenGL then fills every pixel of the window again each frame, and a headless run loads the whole
    // GL driver for nothing. Drawn straight into the window's own pixels, a frame costs what it draws.
    if (WindowsHaveTheirOwnPixels()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A window's OpenGL that rasterises on the processor shows every frame by filling the whole window
// again, on all cores, where the software renderer sends the display only the pixels that changed, and
// draws the same picture. Where the window's pixels can only be shown through that same OpenGL, nothing
// is gained. A renderer the user names in SDL_RENDER_DRIVER is theirs to keep.
SDL_Renderer* InsteadOfSoftwareGl(SDL_Window* window, SDL_Renderer* renderer, Uint32 flags,
                                  const DisplayOptions& options) {
    SDL_RendererInfo info{};
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    if (options.headless || (named && *named) || !WindowsHaveTheirOwnPixels() ||
        SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl")
        return renderer;
    const std::string gl = CurrentGlRenderer();
    if (!IsSoftwareGl(gl)) return renderer;
    // A window takes one renderer at a time.
    SDL_DestroyRenderer(renderer);
    if (SDL_Renderer* software = CreateSoftwareRenderer(window)) {
        Log::Info("OpenGL draws on the processor here (" + gl + "): the window is drawn by the software renderer");
        return software;
    }
    Log::Warning(std::string("no software renderer (") + SDL_GetError() + "), drawing with OpenGL on the processor");
    return SDL_CreateRenderer(window, -1, flags);
}

SDL_Renderer* CreateRenderer(SDL_Window* window, const DisplayOptions& options) {
    bool software = options.renderer == "software";
    if (software) {
        SDL_Renderer* renderer = CreateSoftwareRenderer(window);
        if (!renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
        return renderer;
    }
    if (!options.renderer.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderer.c_str());
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    // Headless frames run as fast as they can; a window waits for the display.
    if (options.vsync && !options.headless) flags |= SDL_RENDERER_PRESENTVSYNC;
    ModulePin pin;  // the GL stack an accelerated renderer loads stays loaded
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    pin.PinNewModules();
    if (!renderer) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), using the software one");
        renderer = CreateSoftwareRenderer(window);
    } else {
        renderer = InsteadOfSoftwareGl(window, renderer, flags, options);
    }
    if (!renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    return renderer;
}
}  // namespace

SdlRenderBackend::SdlRenderBackend(SdlWindow& window, const DisplayOptions& options)
    : window(window), options(options) {
    if (!options.rendererAtFirstUse) Open();
}

void SdlRenderBackend::Open() {
    if (renderer) return;
    renderer = CreateRenderer(window.Handle(), options);
    SDL_RendererInfo info{};
    name = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    clipToScreen = software;
    planFill = options.planFill && !software;
    // Cut rectangles would not do on the software renderer, which copies upright ones as whole texels,
    // but a picture opaque throughout is still drawn without blending there.
    opaqueUnblended = options.planFill;
    // The offscreen window's surface is a pixel buffer, and swapping a pixel buffer does nothing: without
    // a flush, frame after frame would pile up in the driver unrasterised, and its memory with them.
    if (options.headless && std::string_view(name).substr(0, 6) == "opengl") {
        offscreenContext = SDL_GL_GetCurrentContext();
        offscreenFrames = std::make_unique<OffscreenFrameQueue>(OffscreenFrameQueue::CurrentContext());
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    textures = std::make_unique<SdlTextureCache>(renderer, std::move(ahead));
    text = std::make_unique<SdlTextRasterizer>(*textures, options.fontPath);
    keptOnWindowSurface = options.retained && software;
    retained = options.retained && (keptOnWindowSurface || SDL_RenderTargetSupported(renderer));
    if (retained) SDL_AddEventWatch(&SdlRenderBackend::WatchResets, this);
    watchingResets = retained;
}

SdlRenderBackend::~SdlRenderBackend() {
    if (watchingResets) SDL_DelEventWatch(&SdlRenderBackend::WatchResets, this);
    if (kept) SDL_DestroyTexture(kept);
    text.reset();
    textures.reset();
    ahead.reset();
    // Another renderer's context may be current by now.
    if (offscreenFrames && offscreenContext) SDL_GL_MakeCurrent(window.Handle(), offscreenContext);
    offscreenFrames.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
}

SDL_Renderer* SdlRenderBackend::Handle() {
    Open();
    return renderer;
}

SdlTextureCache& SdlRenderBackend::Textures() {
    Open();
    return *textures;
}

SdlTextRasterizer& SdlRenderBackend::SdlText() {
    Open();
    return *text;
}

// Until the renderer is made, its output will be the window's pixels.
int SdlRenderBackend::OutputWidth() const {
    int w = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, nullptr);
    else
        SDL_GetWindowSizeInPixels(window.Handle(), &w, nullptr);
    return w;
}

int SdlRenderBackend::OutputHeight() const {
    int h = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, nullptr, &h);
    else
        SDL_GetWindowSizeInPixels(window.Handle(), nullptr, &h);
    return h;
}

float SdlRenderBackend::PixelsPerPoint() const {
    int points = window.Width();
    return points > 0 ? static_cast<float>(OutputWidth()) / static_cast<float>(points) : 1.0f;
}

int SdlRenderBackend::WatchResets(void* self, SDL_Event* event) {
    auto& backend = *static_cast<SdlRenderBackend*>(self);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) backend.keptLost = true;
    if (event->type != SDL_WINDOWEVENT || event->window.windowID != backend.window.Id()) return 0;
    switch (event->window.event) {
        // A new size, even one that comes back to the old, gives the window new pixels.
        case SDL_WINDOWEVENT_SIZE_CHANGED: backend.keptLost = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: backend.exposed = true; break;
        default: break;
    }
    return 0;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    Open();
    BeginUndrawnFrame();
    calls.clear();
    frameDrawn = false;
    if (retained) {
        this->clear = clear;
        return;
    }
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderBackend::BeginUndrawnFrame() {
    Open();
    textures->NextFrame();
    text->NextFrame();
}

TextureRegion SdlRenderBackend::SpriteTexture(const Sprite& sprite, float drawnPixels) {
    Open();
    return textures->SpriteTexture(sprite, drawnPixels);
}

void SdlRenderBackend::PrepareSprites(std::span<const SpriteRequest> requests) {
    Open();
    textures->Prepare(requests);
}

// Once the renderer is made, a frame's pictures are decoded together when it prepares them.
void SdlRenderBackend::DecodeAhead(std::span<const SpriteRequest> requests) {
    if (renderer) return;
    ahead = std::make_unique<SpriteDecodeBatch>(SdlTextureCache::JobsFor(requests), std::thread::hardware_concurrency());
}

void SdlRenderBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    Open();
    // A planned fill needs the whole frame first.
    if (retained || planFill) {
        calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
        return;
    }
    if (opaqueUnblended && OpaqueEverywhere(texture, vertices))
        SubmitOpaque(texture, vertices, indices);
    else
        Submit(texture, vertices, indices);
}

void SdlRenderBackend::Submit(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_Texture* sdlTexture = texture == kNoTexture ? nullptr : textures->Get(texture);
    if (texture != kNoTexture && !sdlTexture) return;
    if (clipToScreen) {
        // SDL's software rasteriser maps textures wrongly on triangles that reach off screen (a seam
        // along the diagonal of a large background): hand it only on-screen triangles.
        const float width = static_cast<float>(OutputWidth());
        ClipTriangles(vertices, indices, width, static_cast<float>(OutputHeight()), clippedVertices, clippedIndices);
        vertices = clippedVertices;
        indices = clippedIndices;
        int texelsWide = 0, texelsHigh = 0;
        if (sdlTexture) SDL_QueryTexture(sdlTexture, nullptr, nullptr, &texelsWide, &texelsHigh);
        if (const float band = SoftwareRasterBand(vertices, indices, std::max(texelsWide, texelsHigh), width); band > 0) {
            CutIntoBands(vertices, indices, band, bandedVertices, bandedIndices);
            vertices = bandedVertices;
            indices = bandedIndices;
        }
    }
    sdlVertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sdlVertices[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (SDL_RenderGeometry(renderer, sdlTexture, sdlVertices.data(), static_cast<int>(sdlVertices.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0 &&
        !reportedGeometryError) {
        reportedGeometryError = true;
        Log::Error(std::string("SDL_RenderGeometry: ") + SDL_GetError());
    }
}

// Keeps a picture at the output's size; true when it holds nothing yet.
bool SdlRenderBackend::KeepPicture() {
    const int width = OutputWidth();
    const int height = OutputHeight();
    const bool lost = keptLost.exchange(false) || width != keptWidth || height != keptHeight;
    keptWidth = width;
    keptHeight = height;
    if (!keptOnWindowSurface) return KeepPictureInTexture(lost);
    const bool fresh = lost || !windowSurfaceKept;
    windowSurfaceKept = true;
    return fresh;
}

// (Re)makes the kept texture; true when it holds nothing yet. Without a texture (the driver refused
// one) every frame is drawn whole, straight to the screen.
bool SdlRenderBackend::KeepPictureInTexture(bool lost) {
    if (kept && !lost) return false;
    if (kept) SDL_DestroyTexture(kept);
    kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, keptWidth, keptHeight);
    if (!kept) {
        Log::Warning(std::string("cannot keep the frame's picture (") + SDL_GetError() + "): every frame is drawn whole");
        retained = false;
        return true;
    }
    // Shown pixel for pixel, replacing what the screen held.
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept, SDL_ScaleModeNearest);
    return true;
}

bool SdlRenderBackend::MustDrawWhole() const {
    // A texture made, filled or dropped may have changed pictures whose draws did not change.
    return textures->Changes() != shownTextureChanges || !SameColor(clear, shownClear) || calls.size() != shown.size();
}

void SdlRenderBackend::DrawCalls(const std::vector<DrawCall>& list) {
    if (planFill) {
        DrawPlanned(list);
        return;
    }
    for (const DrawCall& call : list) Submit(call.texture, call.vertices, call.indices);
}

void SdlRenderBackend::DrawPlanned(const std::vector<DrawCall>& list) {
    batches.clear();
    for (const DrawCall& call : list) batches.push_back({call.texture, call.vertices, call.indices});
    fillPlan.Plan(batches, OutputWidth(), OutputHeight(), [this](TextureId id) { return textures->Coverage(id); });
    for (const FillPlan::Batch& batch : fillPlan.Batches()) {
        if (batch.opaque)
            SubmitOpaque(batch.texture, batch.vertices, batch.indices);
        else
            Submit(batch.texture, batch.vertices, batch.indices);
    }
}

// Triangles whose every pixel is opaque: drawn without blending, which leaves the same pixels for less.
void SdlRenderBackend::SubmitOpaque(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_Texture* sdlTexture = texture == kNoTexture ? nullptr : textures->Get(texture);
    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_NONE);
    else
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    Submit(texture, vertices, indices);
    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    else
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Whether every pixel the triangles fill is opaque: a picture opaque throughout, with opaque colours.
bool SdlRenderBackend::OpaqueEverywhere(TextureId texture, std::span<const Vertex> vertices) const {
    const AlphaCoverage* coverage = texture == kNoTexture ? nullptr : textures->Coverage(texture);
    if (!coverage || coverage->Of(0, 0, coverage->Width(), coverage->Height()) != AlphaCoverage::Fill::Solid) return false;
    return std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a >= 1; });
}

// Not retained, a planned frame is drawn once it is complete: when it is first read or shown.
void SdlRenderBackend::DrawFrameOnce() {
    if (frameDrawn) return;
    frameDrawn = true;
    DrawCalls(calls);
}

void SdlRenderBackend::FlushOffscreen() {
    if (offscreenFrames) offscreenFrames->Hand();
}

// The clearing colour replaces what was there in `area`, as clearing the screen would. The whole
// picture is cleared as such, which a GL driver does without drawing: on one that compiles its code
// for each kind of draw (llvmpipe), a first frame then compiles none for filling a rectangle.
void SdlRenderBackend::ClearKeptArea(const SDL_Rect& area) {
    if (area.x == 0 && area.y == 0 && area.w == keptWidth && area.h == keptHeight) {
        SDL_RenderClear(renderer);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &area);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Draws this frame's calls into the kept picture where they differ from those it shows.
void SdlRenderBackend::DrawRetained() {
    if (frameDrawn) return;
    frameDrawn = true;
    const bool fresh = KeepPicture();
    drawnWhole = fresh || MustDrawWhole();
    SDL_Rect area{0, 0, keptWidth, keptHeight};
    if (!drawnWhole) {
        Reach changed;
        for (std::size_t i = 0; i < calls.size(); ++i) AddDifferences(shown[i], calls[i], changed);
        area = changed.Pixels(keptWidth, keptHeight);
    }
    drawnPixels = static_cast<std::int64_t>(area.w) * area.h;
    drawnArea = {area.x, area.y, area.w, area.h};
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (!kept && !keptOnWindowSurface) {
        SDL_RenderClear(renderer);
        DrawCalls(calls);
    } else if (drawnPixels > 0) {
        if (kept) SDL_SetRenderTarget(renderer, kept);
        SDL_RenderSetClipRect(renderer, &area);
        ClearKeptArea(area);
        DrawCalls(calls);
        SDL_RenderSetClipRect(renderer, nullptr);
        if (kept) SDL_SetRenderTarget(renderer, nullptr);
    }
    shown.swap(calls);
    shownClear = clear;
    shownTextureChanges = textures->Changes();
}

PixelBuffer SdlRenderBackend::ReadPixels() {
    Open();
    if (retained)
        DrawRetained();
    else if (planFill)
        DrawFrameOnce();
    if (kept) SDL_SetRenderTarget(renderer, kept);
    PixelBuffer pixels = ReadTarget();
    if (kept) SDL_SetRenderTarget(renderer, nullptr);
    return pixels;
}

PixelBuffer SdlRenderBackend::ReadTarget() {
    PixelBuffer pixels;
    pixels.width = OutputWidth();
    pixels.height = OutputHeight();
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), pixels.width * 4) != 0) {
        Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

void SdlRenderBackend::Present() {
    Open();
    if (!retained) {
        if (planFill) DrawFrameOnce();
        SDL_RenderPresent(renderer);
        FlushOffscreen();
        ++framesShown;
        return;
    }
    DrawRetained();
    const bool whole = exposed.exchange(false) || drawnWhole;
    // The window still shows this very picture.
    if (!whole && drawnPixels == 0) return;
    ++framesShown;
    if (keptOnWindowSurface) {
        ShowOnWindowSurface(whole);
        return;
    }
    if (kept) SDL_RenderCopy(renderer, kept, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    FlushOffscreen();
}

// The window's pixels already hold the picture: the display is sent only the part that changed.
void SdlRenderBackend::ShowOnWindowSurface(bool whole) {
    SDL_RenderFlush(renderer);
    const SDL_Rect area{drawnArea.x, drawnArea.y, drawnArea.w, drawnArea.h};
    const int shown = whole ? SDL_UpdateWindowSurface(window.Handle())
                            : SDL_UpdateWindowSurfaceRects(window.Handle(), &area, 1);
    // The window's pixels went away since they were drawn: the next frame draws and shows them whole.
    if (shown != 0) keptLost = true;
}

std::string SdlRenderBackend::EncodePng(const PixelBuffer& pixels, std::string& error) {
    if (pixels.Empty()) {
        error = "no picture to save";
        return {};
    }
    // The screen is opaque: whatever alpha the back buffer kept is not part of the picture.
    std::vector<std::uint8_t> opaque = pixels.rgba;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(opaque.data(), pixels.width, pixels.height, 32,
                                                              pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return {};
    }
    std::string png;
    SDL_RWops* out = MemoryWriter(png);
    const bool encoded = out && SdlImageLibrary::Get().SavePngRW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return {};
    }
    return png;
}

TextRasterizer& SdlRenderBackend::Text() {
    Open();
    return *text;
}

}  // namespace platform
