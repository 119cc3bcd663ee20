/*
 * Draws one scene on two stages, one that repaints each frame whole and one that is retained, and
 * requires both to give the same pixels. The backend's counters then show how much the retained
 * stage redrew and whether it showed the frame at all. The steps run in order on the same pair of
 * stages, each starting from what the earlier ones left. A second test leaves the scene alone and
 * pushes window events instead, to see when an unchanged picture is shown again or redrawn.
 */
#include "pixel_fixture.hpp"

#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_window.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {
namespace sdl_retained_test {
namespace {

// The first raw string ends inside an open attribute quote and the one after fill closes it, so
// fill is the bare value: #e02020 becomes fill="#e02020".
std::shared_ptr<Sprite> Square(const std::string& fill, const std::string& name) {
    return Sprite::FromBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                             R"(<rect width="100" height="100" fill=")" +
                                 fill + R"("/><circle cx="50" cy="50" r="30" fill="#fff"/></svg>)",
                             name);
}

DisplayOptions Drawn(const std::string& rendererName, bool retained) {
    DisplayOptions options = HeadlessOptions(rendererName);
    options.retained = retained;
    return options;
}

// A pixel stage, drawn whole each frame or retained, with three sprites.
class Stage : public PixelStage {
public:
    Stage(const std::string& rendererName, bool retained) : PixelStage(Drawn(rendererName, retained)) {
        camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        red = &AddSprite(Square("#e02020", "sprites/red.svg"), {-1, 1, 0});
        green = &AddSprite(Square("#20e020", "sprites/green.svg"), {0.4f, 0.3f, 0});
        blue = &AddSprite(Square("#2020e0", "sprites/blue.svg"), {1.2f, -2, 0});
    }
    SdlRenderBackend& Backend() { return display.SdlBackend(); }

    // Borrowed from the scene. The steps reach the sprites through these pointers, so they must
    // stay valid after a later step adds a fourth sprite.
    SpriteRenderer* red = nullptr;
    SpriteRenderer* green = nullptr;
    SpriteRenderer* blue = nullptr;
};

// Walks the size of got, so expected must be at least as large. Colours are compared exactly and
// alpha is ignored; a pixel counts once however many channels differ.
int DifferingPixels(const PixelBuffer& got, const PixelBuffer& expected) {
    int differing = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const Color a = got.ColorAt(x, y), b = expected.ColorAt(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    return differing;
}

void PushWindowEvent(Stage& stage, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    // Both stages live in one process and share SDL's event queue, so the id says whose window is
    // meant. The event only waits there until a later frame reads it.
    event.window.windowID = stage.display.Window().Id();
    SDL_PushEvent(&event);
}

// A step of a scene, and how much of the screen the retained picture may redraw for it: a share of
// the screen, 1 where it must redraw it whole, 0 where nothing changed and nothing is shown again.
struct Step {
    std::string name;
    std::function<void(Stage&)> change;
    double mostRedrawn;
};

const std::vector<Step>& Steps() {
    // Built once and shared by both renderers' runs. The lambdas capture nothing and act only on
    // the stage passed in, so one step can change both stages alike. Reordering matters: showing
    // green again needs the step that hid it.
    static const std::vector<Step> steps = {
        {"first frame", [](Stage&) {}, 1},
        {"nothing changes", [](Stage&) {}, 0},
        {"one sprite moves", [](Stage& s) { s.red->transform().localPosition += Vec3(0.37f, -0.21f, 0); }, 0.1},
        {"one sprite fades", [](Stage& s) { s.green->color.a = 0.5f; }, 0.1},
        {"one sprite turns", [](Stage& s) { s.blue->transform().localRotation = 30; }, 0.1},
        {"one sprite is hidden", [](Stage& s) { s.green->gameObject().SetActive(false); }, 0.3},
        {"it is shown again", [](Stage& s) { s.green->gameObject().SetActive(true); }, 0.3},
        {"the background changes", [](Stage& s) { s.camera->backgroundColor = {0.3f, 0.1f, 0.1f, 1}; }, 1},
        {"a new picture comes", [](Stage& s) { s.AddSprite(Square("#e0e020", "sprites/yellow.svg"), {-1.5f, -1, 0}); }, 1},
        {"one sprite leaves the screen", [](Stage& s) { s.red->transform().localPosition = {-9, 1, 0}; }, 0.1},
        {"nothing changes again", [](Stage&) {}, 0},
    };
    return steps;
}

class RetainedPictures : public ::testing::TestWithParam<std::string> {
protected:
    RetainedPictures() {
        // Set before the test body creates a stage, since SDL reads the driver's name when its
        // video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LANG", "en_US.UTF-8", 1);
    }
};

// Frame after frame, the retained picture is the picture drawn whole, while it redraws only the part
// of the screen that changed, and shows only the frames that changed something.
TEST_P(RetainedPictures, MatchTheFramesDrawnWholeRedrawingOnlyWhatChanged) {
    Stage whole(GetParam(), false);
    Stage kept(GetParam(), true);
    // Turns a pixel count into a share: of 518400 pixels, a limit of 0.1 allows 51840.
    const double screen = 540.0 * 960.0;
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.name);
        step.change(whole);
        step.change(kept);
        // The counter runs on over all frames, so it is read before drawing and the difference
        // belongs to this step alone.
        const std::uint64_t shownBefore = kept.Backend().FramesShown();
        const PixelBuffer expected = whole.DrawFrame();
        const PixelBuffer got = kept.DrawFrame();
        // A size mismatch must end the test here, before the comparison reads pixels by got's
        // size.
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        EXPECT_EQ(DifferingPixels(got, expected), 0);
        EXPECT_EQ(kept.Backend().FramesShown() - shownBefore, step.mostRedrawn > 0 ? 1u : 0u);
        const double redrawn = static_cast<double>(kept.Backend().LastFrameDrawnPixels()) / screen;
        if (step.mostRedrawn == 1) {
            EXPECT_TRUE(kept.Backend().LastFrameDrawnWhole());
        } else {
            EXPECT_FALSE(kept.Backend().LastFrameDrawnWhole());
            // For a step with limit 0 this means that not one pixel was redrawn.
            EXPECT_LE(redrawn, step.mostRedrawn);
        }
        if (step.mostRedrawn > 0 && step.mostRedrawn < 1) {
            EXPECT_GT(redrawn, 0) << "the change itself is redrawn";
        }
    }
}

// The display may lose what a window showed (another window passed over it) or the window its pixels
// (a new size): a frame that changes nothing is then shown again, or drawn whole.
TEST_P(RetainedPictures, ShowTheKeptPictureAgainWhenTheWindowLostIt) {
    Stage whole(GetParam(), false);
    Stage kept(GetParam(), true);
    const PixelBuffer expected = whole.DrawFrame();
    kept.DrawFrame();
    // The second frame changes nothing, so the count taken next starts from a settled picture.
    kept.DrawFrame();
    const std::uint64_t shown = kept.Backend().FramesShown();

    PushWindowEvent(kept, SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(DifferingPixels(kept.DrawFrame(), expected), 0);
    EXPECT_EQ(kept.Backend().FramesShown(), shown + 1) << "an exposed window is shown again";
    EXPECT_EQ(kept.Backend().LastFrameDrawnPixels(), 0) << "what it shows is still kept";

    PushWindowEvent(kept, SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(DifferingPixels(kept.DrawFrame(), expected), 0);
    EXPECT_TRUE(kept.Backend().LastFrameDrawnWhole()) << "a window with new pixels is drawn again";
    EXPECT_EQ(kept.Backend().FramesShown(), shown + 2);

    // The size event was used up by the frame before, so this one must not be shown.
    kept.DrawFrame();
    EXPECT_EQ(kept.Backend().FramesShown(), shown + 2) << "nothing changed since";
}

// The parameter is also the test's name suffix, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, RetainedPictures, ::testing::Values("default", "software"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sdl_retained_test
}  // namespace platform::testing
