#include "platform/sdl/sdl_render_backend.hpp"

#include "platform/core/log.hpp"
#include "platform/render/triangle_clip.hpp"
#include "platform/sdl/module_pin.hpp"
#include "platform/sdl/sdl_text_rasterizer.hpp"
#include "platform/sdl/sdl_texture_cache.hpp"
#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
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

SDL_Renderer* CreateRenderer(SDL_Window* window, const DisplayOptions& options) {
    bool software = options.renderer == "software";
    if (!options.renderer.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderer.c_str());
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    // Headless frames run as fast as they can; a window waits for the display.
    if (options.vsync && !options.headless) flags |= SDL_RENDERER_PRESENTVSYNC;
    ModulePin pin;  // the GL stack an accelerated renderer loads stays loaded
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    pin.PinNewModules();
    if (!renderer && !software) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), using the software one");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    return renderer;
}
}  // namespace

SdlRenderBackend::SdlRenderBackend(SdlWindow& window, const DisplayOptions& options)
    : window(window), renderer(CreateRenderer(window.Handle(), options)) {
    SDL_RendererInfo info{};
    name = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "unknown";
    clipToScreen = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    textures = std::make_unique<SdlTextureCache>(renderer);
    text = std::make_unique<SdlTextRasterizer>(*textures, options.fontPath);
}

SdlRenderBackend::~SdlRenderBackend() {
    text.reset();
    textures.reset();
    SDL_DestroyRenderer(renderer);
}

int SdlRenderBackend::OutputWidth() const {
    int w = 0;
    SDL_GetRendererOutputSize(renderer, &w, nullptr);
    return w;
}

int SdlRenderBackend::OutputHeight() const {
    int h = 0;
    SDL_GetRendererOutputSize(renderer, nullptr, &h);
    return h;
}

float SdlRenderBackend::PixelsPerPoint() const {
    int points = window.Width();
    return points > 0 ? static_cast<float>(OutputWidth()) / static_cast<float>(points) : 1.0f;
}

void SdlRenderBackend::BeginFrame(Color clear) {
    BeginUndrawnFrame();
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderBackend::BeginUndrawnFrame() {
    textures->NextFrame();
    text->NextFrame();
}

TextureRegion SdlRenderBackend::SpriteTexture(const Sprite& sprite, float drawnPixels) {
    return textures->SpriteTexture(sprite, drawnPixels);
}

void SdlRenderBackend::DrawTriangles(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    SDL_Texture* sdlTexture = texture == kNoTexture ? nullptr : textures->Get(texture);
    if (texture != kNoTexture && !sdlTexture) return;
    if (clipToScreen) {
        // SDL's software rasteriser maps textures wrongly on triangles that reach off screen (a seam
        // along the diagonal of a large background): hand it only on-screen triangles.
        ClipTriangles(vertices, indices, static_cast<float>(OutputWidth()), static_cast<float>(OutputHeight()),
                      clippedVertices, clippedIndices);
        vertices = clippedVertices;
        indices = clippedIndices;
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

PixelBuffer SdlRenderBackend::ReadPixels() {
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

void SdlRenderBackend::Present() { SDL_RenderPresent(renderer); }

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
    const bool encoded = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return {};
    }
    return png;
}

TextRasterizer& SdlRenderBackend::Text() { return *text; }

}  // namespace platform
