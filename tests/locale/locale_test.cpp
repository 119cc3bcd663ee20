#include "locale/locale.hpp"

#include "locale/translation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/data/assets.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

namespace locale_test {
namespace {

using game::Locale;
using game::Translation;

// The scene's labels read what its controller offered, and only while that controller lives: a label
// of the next scene must not show the texts of a controller that has gone with the last one.
TEST(LocaleTest, LabelsReadTheOfferedTextsWhileTheirChooserLives) {
    testsupport::GameWorld game;
    game.LoadEmptyScene();
    auto ptbr = game.assets().Load<Translation>("lang/ptbr.json");
    platform::GameObject& chooser = game.Spawn({{"name", "Chooser"}, {"components", {{{"type", "Text"}}}}});
    platform::GameObject& label =
        game.Spawn({{"name", "Label"}, {"components", {{{"type", "Text"}}, {{"type", "LocalizedText"}, {"key", "Play"}}}}});
    Locale& locale = Locale::Of(game.world());
    EXPECT_EQ(locale.Current(), nullptr);
    game.Step();
    EXPECT_EQ(label.GetComponent<platform::Text>()->text, "");

    locale.Offer(*chooser.GetComponent<platform::Text>(), ptbr);
    game.Step();
    EXPECT_EQ(locale.Current(), ptbr.get());
    EXPECT_EQ(label.GetComponent<platform::Text>()->text, "Jogar");

    game.world().Destroy(chooser);
    game.Step();
    EXPECT_EQ(locale.Current(), nullptr);
    EXPECT_EQ(label.GetComponent<platform::Text>()->text, "Jogar");
}

}  // namespace
}  // namespace locale_test
