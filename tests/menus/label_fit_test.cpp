// Every label of the menu and of the stage's restart display fits its rectangle in both languages at
// the narrowest and the widest portrait screens, measured with the game's own font: no line is wider
// than its label, no wrapped block taller, and a button's label (but its caption) stays inside it.
#include "platform/core/game_object.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_rasterizer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/widget_placement.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace label_fit_test {
namespace {

using platform::GameObject;
using testsupport::GameWorld;

void ShowEverything(GameObject& object) {
    object.SetActive(true);
    for (platform::Transform* child : object.transform.children()) ShowEverything(child->gameObject());
}

struct Box {
    platform::Vec2 min, max;
};

Box ScreenBox(GameObject& object, platform::Vec2 screen) {
    auto placed = platform::PlaceWidget(object, screen);
    if (!placed) return {};
    return {placed->ScreenPoint(placed->rect.min), placed->ScreenPoint(placed->rect.max)};
}

void CheckLabels(GameWorld& game, GameObject& canvasObject, platform::Vec2 screen) {
    platform::TextRasterizer& font = game.world().FindService<platform::Renderer>()->Text();
    const float scale = canvasObject.GetComponent<platform::Canvas>()->ScaleFactor(screen);
    std::function<void(GameObject&)> visit = [&](GameObject& object) {
        if (auto* label = object.GetComponent<platform::Text>(); label && !label->text.empty()) {
            SCOPED_TRACE(object.Path() + " \"" + label->text + "\"");
            // Glyphs are made at the label's size before its own scale (an animation's pop) applies, so
            // the fit is measured in the label's layout rectangle.
            const auto placed = platform::PlaceWidget(object, screen);
            ASSERT_TRUE(placed);
            const float width = placed->rect.Size().x * scale, height = placed->rect.Size().y * scale;
            const Box box = ScreenBox(object, screen);
            const int pixelSize = static_cast<int>(std::lround(label->fontSize * scale));
            const auto& lines = label->Lines(font, "", pixelSize, width);
            for (const std::string& line : lines) EXPECT_LE(font.Measure("", pixelSize, line).x, width + 1) << line;
            const platform::FontMetrics m = font.Metrics("", pixelSize);
            const float block = static_cast<float>(m.lineSkip) * label->lineSpacing * static_cast<float>(lines.size() - 1) +
                                static_cast<float>(m.ascent + m.descent);
            EXPECT_LE(block, height + 2) << lines.size() << " lines";
            GameObject* parent = object.transform.parent() ? &object.transform.parent()->gameObject() : nullptr;
            // A caption stands under its control on purpose; every other label of a control is inside it.
            if (parent && parent->GetComponent<platform::Button>() && object.name != "Caption") {
                const Box button = ScreenBox(*parent, screen);
                EXPECT_GE(box.min.x, button.min.x - 0.5f);
                EXPECT_LE(box.max.x, button.max.x + 0.5f);
                EXPECT_GE(box.min.y, button.min.y - 0.5f);
                EXPECT_LE(box.max.y, button.max.y + 0.5f);
            }
        }
        for (platform::Transform* child : object.transform.children()) visit(child->gameObject());
    };
    visit(canvasObject);
}

TEST(LabelFitTest, NoLabelOverflowsInEitherLanguageFromThreeByFourToNineByTwentyOne) {
    for (const char* language : {"pt-BR", "en-US"}) {
        for (int scene : {0, 1}) {
            SCOPED_TRACE(std::string(language) + (scene == 0 ? " menu" : " stage"));
            GameWorld::Options options;
            options.language = language;
            options.display = true;
            GameWorld game(options);
            game.LoadScene(0);
            game.Step(2);
            if (scene == 1) {
                game.LoadScene(1);
                game.Step(2);
            }
            GameObject& canvas = *game.world().Find("Canvas");
            ShowEverything(canvas);
            game.Step();  // the labels of what was hidden take their texts
            for (platform::Vec2 screen : {platform::Vec2{444, 960}, platform::Vec2{720, 960}, platform::Vec2{540, 1260}}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
                CheckLabels(game, canvas, screen);
            }
        }
    }
}

}  // namespace
}  // namespace label_fit_test
