#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_rasterizer.hpp"
#include "recording_backend.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace renderer_test {
namespace {

using testing::RecordingBackend;

// A 540x960 screen and a camera seeing 100 pixels a world unit, centred on the origin.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        world.random.Seed(1);
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.localPosition = {0, 0, -10};
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 4.8f;
    }

    SpriteRenderer& AddSprite(const std::string& name, Vec3 position, int order = 0) {
        GameObject& object = world.CreateObject(name);
        object.transform.localPosition = position;
        auto& r = object.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::FromBytes(testing::SolidSvg(100, 100), "sprites/" + name + ".svg");
        r.sortingOrder = order;
        return r;
    }
    std::vector<TextureId> DrawnTextures() const {
        std::vector<TextureId> ids;
        for (auto& q : backend.Quads()) ids.push_back(q.texture);
        return ids;
    }
    static TextureId Id(const SpriteRenderer& r) { return static_cast<TextureId>(r.sprite->Id()); }

    RecordingBackend backend;
    World world;
    Renderer& renderer = world.AddService<Renderer>(world, backend);
    Camera* camera = nullptr;
};

TEST_F(RendererTest, WorldPassOrdersBySortingOrderThenCreation) {
    SpriteRenderer& a = AddSprite("a", {0, 0, 0}, 0);
    SpriteRenderer& b = AddSprite("b", {0, 0, 0}, -1);
    SpriteRenderer& c = AddSprite("c", {0, 0, 0}, 0);
    SpriteRenderer& d = AddSprite("d", {0, 0, 0}, 5);
    a.sortingOrder = 6;  // a change shows in the next frame
    world.Frame(0.02f);
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{Id(b), Id(c), Id(d), Id(a)}));
}

TEST_F(RendererTest, SpriteLandsWhereTheCameraSeesIt) {
    AddSprite("s", {1.5f, 2, 0});
    world.Frame(0.02f);
    auto quads = backend.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // Corners: top-left, top-right, bottom-right, bottom-left, in pixels from the top-left corner.
    const Vec2 expected[4] = {{370, 230}, {470, 230}, {470, 330}, {370, 330}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quads[0].corners[i].position.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(quads[0].corners[i].position.y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(backend.spriteRequests.back(), 100);  // rasterised at the size it is drawn
}

TEST_F(RendererTest, MirroredProjectionMirrorsAboutTheCameraCentreWithTheTexture) {
    AddSprite("s", {1.5f, 2, 0});
    camera->transform().localPosition = {1, 0, -10};
    camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(-1, 1, 1));
    world.Frame(0.02f);
    auto quads = backend.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // View x 0..1 becomes -1..0: pixels 170..270; the picture's left edge (u = 0.5 in its texture region)
    // is now on the right.
    EXPECT_NEAR(quads[0].corners[0].position.x, 270, 1e-3f);
    EXPECT_NEAR(quads[0].corners[1].position.x, 170, 1e-3f);
    EXPECT_EQ(quads[0].corners[0].uv.x, 0.5f);
    EXPECT_EQ(quads[0].corners[1].uv.x, 1);
}

struct HiddenCase {
    const char* name;
    std::function<void(SpriteRenderer&, GameObject& parent)> hide;
};

class RendererHidden : public RendererTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(RendererHidden, DrawsNothing) {
    GameObject& parent = world.CreateObject("Parent");
    SpriteRenderer& hidden = AddSprite("hidden", {0, 0, 0});
    hidden.transform().SetParent(&parent.transform);
    SpriteRenderer& shown = AddSprite("shown", {1, 0, 0});
    world.Frame(0.02f);
    ASSERT_EQ(DrawnTextures(), (std::vector<TextureId>{Id(hidden), Id(shown)}));
    GetParam().hide(hidden, parent);
    world.Frame(0.02f);
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{Id(shown)}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RendererHidden,
    ::testing::Values(HiddenCase{"objectHidden", [](SpriteRenderer& r, GameObject&) { r.gameObject().SetActive(false); }},
                      HiddenCase{"parentHidden", [](SpriteRenderer&, GameObject& p) { p.SetActive(false); }},
                      HiddenCase{"componentDisabled", [](SpriteRenderer& r, GameObject&) { r.enabled = false; }},
                      HiddenCase{"destroyed", [](SpriteRenderer& r, GameObject&) { r.world().Destroy(r.gameObject()); }},
                      HiddenCase{"noSprite", [](SpriteRenderer& r, GameObject&) { r.sprite.reset(); }}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

class QuadSource : public DrawSource {
public:
    std::vector<DrawQuad> quads;
    int asked = 0;
    void CollectDraws(DrawList& list) override {
        ++asked;
        for (auto& q : quads) list.Add(q);
    }
};

DrawQuad Solid(Vec2 position, Vec2 size, int order, Color color) {
    DrawQuad q;
    q.position = position;
    q.size = size;
    q.sortOrder = order;
    q.SetColor(color);
    return q;
}

TEST_F(RendererTest, PassesComeWorldScreenOverlayAndScreenQuadsSortBySortOrder) {
    AddSprite("world", {0, 0, 0}, 100);
    QuadSource ui;
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    ui.quads = {Solid({0, 0}, {10, 10}, 2, red), Solid({0, 0}, {10, 10}, 1, green), Solid({0, 0}, {10, 10}, 2, blue)};
    QuadSource overlay;
    overlay.quads = {Solid({0, 0}, {10, 10}, -50, {1, 1, 1, 1})};
    renderer.AddOverlaySource(overlay);
    renderer.AddScreenSource(ui);
    renderer.ScreenList().Add(Solid({0, 0}, {10, 10}, 1, {0, 0, 0, 1}));  // this frame only

    world.Frame(0.02f);
    std::vector<Color> colors;
    for (auto& q : backend.Quads()) colors.push_back(q.corners[0].color);
    EXPECT_EQ(colors, (std::vector<Color>{{1, 1, 1, 1}, {0, 0, 0, 1}, green, red, blue, {1, 1, 1, 1}}));
    EXPECT_EQ(backend.Quads()[0].texture, static_cast<TextureId>(world.Find("world")->GetComponent<SpriteRenderer>()->sprite->Id()));

    world.Frame(0.02f);
    EXPECT_EQ(backend.Quads().size(), 5u);  // the one-frame quad is gone; sources are asked again
    EXPECT_EQ(ui.asked, 2);
    renderer.RemoveScreenSource(ui);
    renderer.RemoveOverlaySource(overlay);
    world.Frame(0.02f);
    EXPECT_EQ(backend.Quads().size(), 1u);
}

TEST_F(RendererTest, ScreenQuadsTurnAndScaleAboutTheirPivotAndTakeTextTextures) {
    DrawQuad q = Solid({100, 200}, {40, 20}, 0, {1, 1, 1, 1});
    q.rotation = 90;  // counter-clockwise on screen
    q.scale = {2, 1};
    q.texture = backend.Rasterize("", 12, "hi");
    renderer.ScreenList().Add(q);
    world.Frame(0.02f);
    auto quads = backend.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, 1000u);
    // Pivot (120, 210). The top-left corner is 40 left and 10 up of it after scaling; a quarter
    // turn counter-clockwise puts it 40 below and 10 left.
    EXPECT_NEAR(quads[0].corners[DrawQuad::TopLeft].position.x, 110, 1e-3f);
    EXPECT_NEAR(quads[0].corners[DrawQuad::TopLeft].position.y, 250, 1e-3f);
    EXPECT_NEAR(quads[0].corners[DrawQuad::BottomRight].position.x, 130, 1e-3f);
    EXPECT_NEAR(quads[0].corners[DrawQuad::BottomRight].position.y, 170, 1e-3f);
}

TEST_F(RendererTest, ScreenFollowsTheBackendAndWithoutACameraOnlyTheScreenPassDraws) {
    backend.width = 1080;
    backend.height = 1920;
    AddSprite("s", {0, 0, 0});
    camera->gameObject().SetActive(false);
    renderer.ScreenList().Add(Solid({0, 0}, {10, 10}, 0, {1, 1, 1, 1}));
    world.Frame(0.02f);
    EXPECT_EQ(world.FindService<Screen>()->width, 1080);
    EXPECT_EQ(world.FindService<Screen>()->height, 1920);
    ASSERT_EQ(backend.Quads().size(), 1u);
    EXPECT_EQ(backend.Quads()[0].texture, kNoTexture);
}

TEST_F(RendererTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    auto sprite = Sprite::FromBytes(testing::SolidSvg(10, 10), "sprites/shared.svg");
    for (int i = 0; i < 3; ++i) AddSprite("s" + std::to_string(i), {0, 0, 0}).sprite = sprite;
    AddSprite("other", {0, 0, 0});
    world.Frame(0.02f);
    EXPECT_EQ(renderer.LastFrameStats().quads, 4);
    EXPECT_EQ(renderer.LastFrameStats().drawCalls, 2);
}

// A frame nobody sees runs every pass and asks every source for its quads, but asks for no sprite's
// picture and sends the backend no triangle and no present; reading its pixels draws it after all,
// and the next frame is left as asked.
TEST_F(RendererTest, AnUndrawnFrameRunsEveryPassButDrawsNothingUntilItsPixelsAreRead) {
    AddSprite("s", {0, 0, 0});
    QuadSource ui;
    ui.quads = {Solid({0, 0}, {10, 10}, 0, {1, 1, 1, 1})};
    renderer.AddScreenSource(ui);
    renderer.rasterise = false;

    world.Frame(0.02f);
    renderer.EndFrame();
    EXPECT_EQ(backend.undrawnFrames, 1);
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_EQ(backend.presents, 0);
    EXPECT_TRUE(backend.spriteRequests.empty());
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(renderer.LastFrameStats().quads, 2);

    world.Frame(0.02f);
    renderer.ReadPixels();
    EXPECT_EQ(backend.spriteRequests.size(), 1u);
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{Id(*world.Find("s")->GetComponent<SpriteRenderer>()), kNoTexture}));
    renderer.EndFrame();
    EXPECT_EQ(backend.presents, 1);
    EXPECT_FALSE(renderer.rasterise);

    renderer.rasterise = true;
    world.Frame(0.02f);
    renderer.EndFrame();
    EXPECT_EQ(backend.undrawnFrames, 2);
    EXPECT_EQ(backend.calls.size(), 2u);
    EXPECT_EQ(backend.presents, 2);
    renderer.RemoveScreenSource(ui);
}

// A quad whose every corner is fully transparent draws nothing and so is not sent (a faded-out
// full-screen shade would otherwise cost a screen of fill each frame); one visible corner is enough
// to keep a quad.
TEST_F(RendererTest, FullyTransparentQuadsAreNotSent) {
    SpriteRenderer& invisible = AddSprite("invisible", {0, 0, 0});
    invisible.color = {1, 1, 1, 0};
    SpriteRenderer& shown = AddSprite("shown", {1, 0, 0});
    QuadSource ui;
    DrawQuad fading = Solid({0, 0}, {540, 960}, 0, {0, 0, 0, 0});
    fading.colors[DrawQuad::BottomLeft].a = 0.1f;
    ui.quads = {Solid({0, 0}, {540, 960}, 0, {0, 0, 0, 0}), fading};
    renderer.AddScreenSource(ui);
    world.Frame(0.02f);
    EXPECT_EQ(DrawnTextures(), (std::vector<TextureId>{Id(shown), kNoTexture}));
    EXPECT_EQ(backend.spriteRequests.size(), 1u);
    EXPECT_EQ(renderer.LastFrameStats().quads, 2);
    renderer.RemoveScreenSource(ui);
}

// Each pass tells the backend every sprite it is about to ask for, before it asks for any, in the
// order and at the sizes it then asks (the screen pass's sorted order); fully transparent quads are
// left out of both. A frame nobody sees tells nothing.
TEST_F(RendererTest, EachPassNamesItsSpritesBeforeAskingForThem) {
    SpriteRenderer& back = AddSprite("back", {0, 0, 0}, -1);
    AddSprite("transparent", {1, 0, 0}).color = {1, 1, 1, 0};
    SpriteRenderer& front = AddSprite("front", {0, 1, 0}, 5);
    front.transform().localScale = {2, 2, 1};
    auto later = Sprite::FromBytes(testing::SolidSvg(50, 20), "sprites/later.svg");
    auto sooner = Sprite::FromBytes(testing::SolidSvg(40, 40), "sprites/sooner.svg");
    QuadSource ui;
    ui.quads = {Solid({0, 0}, {50, 20}, 2, {1, 1, 1, 1}), Solid({0, 0}, {40, 40}, 1, {1, 1, 1, 1}),
                Solid({0, 0}, {10, 10}, 0, {1, 0, 0, 1})};
    ui.quads[0].texture = later;
    ui.quads[0].scale = {3, 1};
    ui.quads[1].texture = sooner;
    renderer.AddScreenSource(ui);

    world.Frame(0.02f);
    ASSERT_EQ(backend.preparations.size(), 3u);  // world, screen, overlay
    const auto& worldPass = backend.preparations[0];
    const auto& screenPass = backend.preparations[1];
    EXPECT_EQ(worldPass.askedBefore, 0u);
    EXPECT_EQ(worldPass.sprites, (std::vector<const Sprite*>{back.sprite.get(), front.sprite.get()}));
    EXPECT_EQ(screenPass.askedBefore, 2u);
    EXPECT_EQ(screenPass.sprites, (std::vector<const Sprite*>{sooner.get(), later.get()}));
    EXPECT_TRUE(backend.preparations[2].sprites.empty());
    std::vector<float> named = worldPass.drawnPixels;
    named.insert(named.end(), screenPass.drawnPixels.begin(), screenPass.drawnPixels.end());
    EXPECT_EQ(named, backend.spriteRequests);
    EXPECT_EQ(named, (std::vector<float>{100, 200, 40, 150}));
    std::vector<const Sprite*> sprites = worldPass.sprites;
    sprites.insert(sprites.end(), screenPass.sprites.begin(), screenPass.sprites.end());
    EXPECT_EQ(sprites, backend.spritesAsked);

    renderer.rasterise = false;
    world.Frame(0.02f);
    EXPECT_EQ(backend.preparations.size(), 3u);
    renderer.RemoveScreenSource(ui);
}

// Decoding ahead names, before any frame, the sprites the next world pass then prepares, at the same
// sizes; it asks for no texture and draws nothing. Without a camera there is no world pass to name.
TEST_F(RendererTest, DecodingAheadNamesWhatTheNextWorldPassPrepares) {
    SpriteRenderer& back = AddSprite("back", {0, 0, 0}, -1);
    AddSprite("transparent", {1, 0, 0}).color = {1, 1, 1, 0};
    SpriteRenderer& front = AddSprite("front", {0, 1, 0}, 5);
    front.transform().localScale = {2, 3, 1};
    AddSprite("hidden", {0, 0, 0}).gameObject().SetActive(false);

    renderer.DecodeAhead();
    ASSERT_EQ(backend.decodedAhead.size(), 1u);
    const auto& ahead = backend.decodedAhead[0];
    EXPECT_EQ(ahead.sprites, (std::vector<const Sprite*>{back.sprite.get(), front.sprite.get()}));
    EXPECT_EQ(ahead.drawnPixels, (std::vector<float>{100, 300}));
    EXPECT_TRUE(backend.spritesAsked.empty());
    EXPECT_TRUE(backend.preparations.empty());
    EXPECT_TRUE(backend.calls.empty());

    world.Frame(0.02f);
    ASSERT_FALSE(backend.preparations.empty());
    EXPECT_EQ(backend.preparations[0].sprites, ahead.sprites);
    EXPECT_EQ(backend.preparations[0].drawnPixels, ahead.drawnPixels);

    camera->gameObject().SetActive(false);
    renderer.DecodeAhead();
    EXPECT_EQ(backend.decodedAhead.size(), 1u);
}

// A backend that learns its output size only as it starts a frame (one that makes its renderer then):
// the frame is laid out at that size.
TEST_F(RendererTest, TheScreenIsTheOutputSizeOnceTheBackendHasStartedTheFrame) {
    struct SizedAtFirstFrame : RecordingBackend {
        void BeginFrame(Color clear) override {
            width = 1080;
            height = 1920;
            RecordingBackend::BeginFrame(clear);
        }
    } later;
    World sized;
    sized.AddService<Renderer>(sized, later);
    GameObject& cam = sized.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>().orthographicSize = 4.8f;
    GameObject& object = sized.CreateObject("s");
    object.AddComponent<SpriteRenderer>().sprite = Sprite::FromBytes(testing::SolidSvg(100, 100), "sprites/s.svg");

    EXPECT_EQ(sized.GetOrAddService<Screen>().height, 960);
    sized.Frame(0.02f);
    EXPECT_EQ(sized.GetOrAddService<Screen>().width, 1080);
    EXPECT_EQ(sized.GetOrAddService<Screen>().height, 1920);
    ASSERT_EQ(later.spriteRequests.size(), 1u);
    EXPECT_EQ(later.spriteRequests[0], 200) << "a world unit is 200 pixels of a 1920-pixel-high screen";
}

}  // namespace
}  // namespace renderer_test
}  // namespace platform
