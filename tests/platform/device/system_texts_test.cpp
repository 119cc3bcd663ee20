#include "platform/device/system_texts.hpp"

#include "platform/core/world.hpp"
#include "platform/device/device.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace system_texts_test {
namespace {

using platform::Language;
using platform::SystemText;
using platform::SystemTexts;

SystemText KeyAt(std::size_t i) { return static_cast<SystemText>(i); }

std::set<std::string> Placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{[a-z]+\})");
    std::set<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Every key has a text of its own in each language, translated rather than copied, with the very
// placeholders the English one has, so that no value is lost or left showing its braces.
TEST(SystemTexts, EveryKeyHasATextInBothLanguagesWithTheSamePlaceholders) {
    for (std::size_t i = 0; i < SystemTexts::kCount; ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        const auto english = SystemTexts::Find(Language::English, KeyAt(i));
        const auto portuguese = SystemTexts::Find(Language::Portuguese, KeyAt(i));
        ASSERT_TRUE(english.has_value());
        ASSERT_TRUE(portuguese.has_value());
        EXPECT_FALSE(english->empty());
        EXPECT_FALSE(portuguese->empty());
        EXPECT_NE(*english, *portuguese);
        EXPECT_EQ(Placeholders(*english), Placeholders(*portuguese)) << *english << " / " << *portuguese;
    }
}

// Scripts and tests press the English screens by their words, which must stay as they were.
TEST(SystemTexts, FillsEachPlaceholderInEitherLanguage) {
    struct Case {
        SystemText key;
        SystemTexts::Fills fills;
        const char* english;
        const char* portuguese;
    };
    const Case cases[] = {
        {SystemText::SignInTitle, {}, "Sign in", "Entrar"},
        {SystemText::Cancel, {}, "Cancel", "Cancelar"},
        {SystemText::SignInQuestion, {{"name", "Ana"}}, "Play as Ana?", "Jogar como Ana?"},
        {SystemText::CodeToType,
         {{"code", "K7QX-2M9P"}, {"minutes", "10"}},
         "On your other device, sign in with the code K7QX-2M9P within 10 minutes.",
         "No seu outro aparelho, entre com o código K7QX-2M9P em até 10 minutos."},
        {SystemText::RewardIn, {{"seconds", "3"}}, "Reward in 3 s", "Recompensa em 3 s"},
        // A value that looks like a placeholder is shown as it is, not filled again.
        {SystemText::SignInQuestion, {{"name", "{name}"}}, "Play as {name}?", "Jogar como {name}?"},
        {SystemText::TestAd, {{"unused", "x"}}, "Test Ad", "Anúncio de teste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(SystemTexts(Language::English)(c.key, c.fills), c.english);
        EXPECT_EQ(SystemTexts(Language::Portuguese)(c.key, c.fills), c.portuguese);
    }
}

// The language is the device's: its override (the runner's --lang) first, English without a device.
TEST(SystemTexts, FollowTheLanguageOfTheWorldsDevice) {
    struct Case {
        const char* tag;
        const char* cancel;
    };
    for (const Case& c : {Case{"pt-BR", "Cancelar"}, Case{"pt_PT", "Cancelar"}, Case{"en-US", "Cancel"}, Case{"fr", "Cancel"}}) {
        SCOPED_TRACE(c.tag);
        platform::World world;
        world.GetOrAddService<platform::Device>().SetLanguageOverride(c.tag);
        EXPECT_EQ(SystemTexts::Of(world)(SystemText::Cancel), c.cancel);
    }
    platform::World bare;
    EXPECT_EQ(SystemTexts::Of(bare)(SystemText::Cancel), "Cancel");
}

}  // namespace
}  // namespace system_texts_test
