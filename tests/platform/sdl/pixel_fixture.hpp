#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/pixel_buffer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/sdl/sdl_display.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform::testing {

// Headless display options for the renderer a test parameter names: "default" for SDL's accelerated
// one, otherwise the SDL render driver of that name.
inline DisplayOptions HeadlessOptions(const std::string& rendererName) {
    DisplayOptions options;
    options.headless = true;
    options.renderer = rendererName == "default" ? "" : rendererName;
    return options;
}

// A headless 540x960 window opened with `options` and a world drawing to it: a black background and a
// main camera seeing 100 pixels a world unit around the origin.
class PixelStage {
public:
    static constexpr Color kBackground{0, 0, 0, 1};

    explicit PixelStage(const DisplayOptions& options) : display(options) {
        world.random.Seed(1);
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.localPosition = {0, 0, -10};
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 4.8f;
        camera->backgroundColor = kBackground;
    }

    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> sprite, Vec3 position) {
        GameObject& object = world.CreateObject(sprite->AssetPath());
        object.transform.localPosition = position;
        auto& r = object.AddComponent<SpriteRenderer>();
        r.sprite = std::move(sprite);
        return r;
    }

    // One frame, read back before it is presented.
    PixelBuffer DrawFrame() {
        world.Frame(1.0f / 60);
        PixelBuffer pixels = renderer.ReadPixels();
        renderer.EndFrame();
        return pixels;
    }

    SdlDisplay display;
    World world;
    Renderer& renderer = world.AddService<Renderer>(world, display.Backend());
    Camera* camera = nullptr;
};

// A pixel stage drawn by the renderer named by the test parameter ("default" or "software").
class PixelTest : public ::testing::TestWithParam<std::string> {
public:
    static constexpr Color kBackground = PixelStage::kBackground;
    static constexpr float kTolerance = 0.07f;

    static DisplayOptions Options() { return HeadlessOptions(GetParam()); }

protected:
    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> sprite, Vec3 position) {
        return stage.AddSprite(std::move(sprite), position);
    }
    PixelBuffer DrawFrame() { return stage.DrawFrame(); }

    static bool Near(Color a, Color b, float tolerance = kTolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    static std::string Describe(Color c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
               std::to_string(c.a) + ")";
    }
    // Pixels inside the rectangle (top-left corner, size) whose colour is not the background.
    static int InkIn(const PixelBuffer& p, int x0, int y0, int w, int h) {
        int ink = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (!Near(p.ColorAt(x, y), kBackground, 0.02f)) ++ink;
        return ink;
    }

    PixelStage stage{Options()};
    SdlDisplay& display = stage.display;
    World& world = stage.world;
    Renderer& renderer = stage.renderer;
    Camera*& camera = stage.camera;
};

inline std::string RendererName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace platform::testing
