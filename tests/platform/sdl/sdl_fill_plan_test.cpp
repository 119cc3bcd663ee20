/*
 * Draws the same scrolling scenery on two stages, one with planFill on and one with it off, and
 * compares the frames read back. Both stages are built alike and moved by equal steps, so a
 * difference in the pictures comes from that option. The software renderer has to match exactly;
 * the default one may round a few samples differently, but its plan must also save a good share of
 * the pixels.
 */
#include "pixel_fixture.hpp"

#include "platform/sdl/sdl_render_backend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace platform::testing {
namespace sdl_fill_plan_test {
namespace {

// Scenery as the stage has it: an opaque sky, a cloud layer that is mostly clear, and hills clear above
// a wavy crest, soft along it and opaque below.
std::shared_ptr<Sprite> Sky() {
    // The last piece uses the delimiter svg because its text contains a parenthesis followed by a
    // quote, after url(#g), which would end a plain raw string there.
    return Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="700">)"
                             R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)"
                             R"(<stop offset="0" stop-color="#4FA3E0"/><stop offset="1" stop-color="#BFE6FF"/>)"
                             R"svg(</linearGradient></defs><rect width="600" height="700" fill="url(#g)"/></svg>)svg",
                             "sprites/sky.svg");
}

// The ellipses cover about 39,600 of 320,000 units, some 12 percent. The first is translucent
// throughout, so it can hide nothing behind it; the second is opaque inside its edge.
std::shared_ptr<Sprite> Clouds() {
    return Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="400">)"
                             R"(<ellipse cx="200" cy="120" rx="150" ry="60" fill="#FFFFFF" fill-opacity="0.85"/>)"
                             R"(<ellipse cx="620" cy="300" rx="90" ry="40" fill="#DCEBF7"/></svg>)",
                             "sprites/clouds.svg");
}

std::shared_ptr<Sprite> Hills(const std::string& colour, const std::string& name) {
    // The colour is spliced in between the opening and closing quotes of fill. The crest starts
    // and ends at y 120, so a mirrored copy has the same height at its edges as a plain one.
    return Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="300">)"
                             R"(<path d="M0 120 C 200 20, 300 40, 400 110 S 650 60, 800 120 L 800 300 L 0 300 Z" fill=")" +
                                 colour + R"("/></svg>)",
                             name);
}

std::shared_ptr<Sprite> Ball() {
    return Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                             R"(<circle cx="32" cy="32" r="28" fill="#FFCF4A" stroke="#3A2A1E" stroke-width="3"/></svg>)",
                             "sprites/ball.svg");
}

DisplayOptions Planned(const std::string& rendererName, bool planFill) {
    DisplayOptions options = HeadlessOptions(rendererName);
    options.planFill = planFill;
    return options;
}

// The scenery, two copies of each hill side by side, one of them mirrored, and a few sprites over it.
class Scenery : public PixelStage {
public:
    Scenery(const std::string& rendererName, bool planFill) : PixelStage(Planned(rendererName, planFill)) {
        Layer(Sky(), {0, 1.5f, 0}, {0.95f, 0.95f}, -50);
        Layer(Clouds(), {0.5f, 2, 0}, {1, 1}, -40);
        // The far hill at x -4 gets a negative x scale, which mirrors it; the one at 4 does not.
        // The near hills are both unmirrored and shifted by 1.3.
        for (float x : {-4.0f, 4.0f}) {
            Layer(Hills("#8CC7A1", "sprites/far.svg"), {x, -1, 0}, {x < 0 ? -1.0f : 1.0f, 1.2f}, -30);
            Layer(Hills("#3E8E4F", "sprites/near.svg"), {x + 1.3f, -3.4f, 0}, {1, 1.1f}, -20);
        }
        for (int i = 0; i < 6; ++i) AddSprite(Ball(), {-2.0f + 0.8f * static_cast<float>(i), -1.5f + 0.9f * static_cast<float>(i % 3), 0});
    }
    // Everything but the sky drifts a little each frame.
    void Scroll(float dx) {
        // Order -50 belongs to the sky alone, so the test leaves it in place. The balls were added
        // without Layer and are not in this list, so they keep their positions.
        for (SpriteRenderer* layer : layers)
            if (layer->sortingOrder > -50) layer->gameObject().transform.localPosition.x -= dx;
    }
    SdlRenderBackend& Backend() { return display.SdlBackend(); }

private:
    void Layer(std::shared_ptr<Sprite> sprite, Vec3 position, Vec2 scale, int order) {
        SpriteRenderer& r = AddSprite(std::move(sprite), position);
        r.gameObject().transform.localScale = {scale.x, scale.y, 1};
        r.sortingOrder = order;
        layers.push_back(&r);
    }
    // Plain pointers to components of the stage's world, good only as long as those objects exist;
    // nothing here removes them.
    std::vector<SpriteRenderer*> layers;
};

class SdlFillPlan : public ::testing::TestWithParam<std::string> {};

TEST_P(SdlFillPlan, ThePlannedFrameIsThePictureOfTheWholeOne) {
    const bool accelerated = GetParam() == "default";
    Scenery planned(GetParam(), true), whole(GetParam(), false);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const PixelBuffer got = planned.DrawFrame();
        const PixelBuffer expected = whole.DrawFrame();
        // Stops the test on a mismatch, because the loop below uses one index for both buffers.
        ASSERT_EQ(got.rgba.size(), expected.rgba.size());
        int largest = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
            int most = 0;
            // Takes the largest difference among red, green and blue, leaving alpha out: (10, 20,
            // 30) against (10, 21, 28) gives 2.
            for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(got.rgba[i + c] - expected.rgba[i + c]));
            largest = std::max(largest, most);
            differing += most > 0;
        }
        if (accelerated) {
            // Texture coordinates interpolated at a cut may round a sample differently, by a step at most.
            EXPECT_LE(largest, 1);
            // Fewer than one pixel in a thousand may differ: a 540x960 frame has 518,400 pixels,
            // so the limit is 518 and at most 517 pass.
            EXPECT_LT(differing, got.rgba.size() / 4 / 1000);
            // Read after DrawFrame, so it is the plan of the frame just compared.
            const FillPlan& plan = planned.Backend().LastFillPlan();
            EXPECT_LT(plan.PixelsAfter(), plan.PixelsBefore() * 3 / 4) << "the hidden and the clear parts are left out";
        } else {
            EXPECT_EQ(largest, 0) << "an opaque picture copied is the picture blended";
        }
        // The camera shows 100 pixels a unit, so this is 13.7 pixels: the layers land on
        // fractional positions and their edges are cut somewhere else in each frame. Both stages
        // must move equally or the next comparison means nothing.
        planned.Scroll(0.137f);
        whole.Scroll(0.137f);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlFillPlan, ::testing::Values("default", "software"), RendererName);

}  // namespace
}  // namespace sdl_fill_plan_test
}  // namespace platform::testing
