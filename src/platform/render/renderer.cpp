#include "platform/render/renderer.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderable.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_run.hpp"
#include "platform/render/world_batch.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Renderer::Renderer(World& world, RenderBackend& backend) : world(world), backend(backend) {
    RefreshScreen();
    world.AddHook(*this);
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
    RefreshScreen();
    stats = {};
    const Camera* camera = Camera::main(world);
    backend.BeginFrame(camera ? camera->backgroundColor : clearColor);
}

void Renderer::EndFrame() { backend.Present(); }

PixelBuffer Renderer::ReadPixels() { return backend.ReadPixels(); }

bool Renderer::SaveScreenshot(const std::filesystem::path& file) { return backend.SavePng(ReadPixels(), file); }

TextRasterizer& Renderer::Text() { return backend.Text(); }

void Renderer::AddScreenSource(DrawSource& source) { screenSources.push_back(&source); }
void Renderer::RemoveScreenSource(DrawSource& source) { std::erase(screenSources, &source); }
void Renderer::AddOverlaySource(DrawSource& source) { overlaySources.push_back(&source); }
void Renderer::RemoveOverlaySource(DrawSource& source) { std::erase(overlaySources, &source); }

void Renderer::Queue(TextureId texture, const std::array<Vertex, 4>& corners) {
    if (texture != pendingTexture) Flush();
    pendingTexture = texture;
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    ++stats.quads;
}

void Renderer::Flush() {
    if (!indices.empty()) {
        backend.DrawTriangles(pendingTexture, vertices, indices);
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
    const float w = static_cast<float>(backend.OutputWidth());
    const float h = static_cast<float>(backend.OutputHeight());
    // Output pixels per world unit, for picking the raster size of sprites.
    const float pixelsPerUnit = 0.5f * h * std::hypot(clip.m[1][0], clip.m[1][1]);

    WorldBatch batch;
    for (const Renderable* renderable : VisibleRenderables()) {
        batch.Clear();
        renderable->CollectWorld(batch);
        for (const WorldQuad& quad : batch.Quads()) {
            TextureId texture = quad.sprite ? backend.SpriteTexture(*quad.sprite, quad.longestSide * pixelsPerUnit)
                                            : kNoTexture;
            if (quad.sprite && texture == kNoTexture) continue;
            const Vec2 uv[4] = {{quad.uv.u0, quad.uv.v0}, {quad.uv.u1, quad.uv.v0}, {quad.uv.u1, quad.uv.v1},
                                {quad.uv.u0, quad.uv.v1}};
            std::array<Vertex, 4> corners;
            for (int i = 0; i < 4; ++i) {
                Vec3 ndc = clip.TransformPoint(Vec3(quad.corners[i]));
                corners[i] = {{(ndc.x + 1) * 0.5f * w, (1 - ndc.y) * 0.5f * h}, quad.colors[i], uv[i]};
            }
            Queue(texture, corners);
        }
    }
    Flush();
}

void Renderer::ScreenPass() { DrawScreenList(screenSources, screenList); }

void Renderer::OverlayPass() { DrawScreenList(overlaySources, overlayList); }

void Renderer::DrawScreenList(std::vector<DrawSource*>& sources, DrawList& list) {
    // A source may remove itself while collecting: walk a copy.
    std::vector<DrawSource*> asking = sources;
    for (DrawSource* source : asking) source->CollectDraws(list);
    std::stable_sort(list.quads.begin(), list.quads.end(),
                     [](const DrawQuad& a, const DrawQuad& b) { return a.sortOrder < b.sortOrder; });
    for (const DrawQuad& quad : list.quads) QueueScreenQuad(quad);
    Flush();
    list.Clear();
}

void Renderer::QueueScreenQuad(const DrawQuad& quad) {
    TextureId texture = kNoTexture;
    Vec2 drawn{std::abs(quad.size.x * quad.scale.x), std::abs(quad.size.y * quad.scale.y)};
    if (auto* sprite = std::get_if<std::shared_ptr<const Sprite>>(&quad.texture)) {
        if (!*sprite) return;
        texture = backend.SpriteTexture(**sprite, std::max(drawn.x, drawn.y));
        if (texture == kNoTexture) return;
    } else if (auto* run = std::get_if<std::shared_ptr<const TextRun>>(&quad.texture)) {
        if (!*run || (*run)->texture == kNoTexture) return;
        texture = (*run)->texture;
    }
    const Vec2 pivot{quad.position.x + quad.size.x * quad.pivot.x, quad.position.y + quad.size.y * quad.pivot.y};
    const Vec2 rect[4] = {quad.position,
                          {quad.position.x + quad.size.x, quad.position.y},
                          quad.position + quad.size,
                          {quad.position.x, quad.position.y + quad.size.y}};
    const Vec2 uv[4] = {{quad.uv.u0, quad.uv.v0}, {quad.uv.u1, quad.uv.v0}, {quad.uv.u1, quad.uv.v1},
                        {quad.uv.u0, quad.uv.v1}};
    // y grows downwards here, so a counter-clockwise turn on screen is a negative angle.
    float rad = -quad.rotation * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    std::array<Vertex, 4> corners;
    for (int i = 0; i < 4; ++i) {
        Vec2 d{(rect[i].x - pivot.x) * quad.scale.x, (rect[i].y - pivot.y) * quad.scale.y};
        corners[i] = {{pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c}, quad.colors[i], uv[i]};
    }
    Queue(texture, corners);
}

}  // namespace platform
