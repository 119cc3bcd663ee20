#pragma once

#include "platform/device/language.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class World;

// The words of the platform's own screens: the game-services sheets, lists and keypad, and the
// advertisement screen. On a phone these screens belong to the system and speak its language, whatever
// the game shows, so they take their texts from here and never from the game's translations.
enum class SystemText {
    SignInTitle,
    SignInQuestion,        // {name}
    SignInOnlineQuestion,  // {name}
    SignInButton,
    Cancel,
    Close,
    Erase,
    HaveTransferCode,
    TransferCode,
    TypeTheCode,
    CodeLength,  // {count}
    SigningIn,
    ServerUnreachableTryAgain,
    CodeNotAccepted,
    TooManyTries,
    CannotSignInNow,
    AskingForCode,
    CodeToType,  // {code}, {minutes}
    CannotMakeCode,
    Loading,
    Leaderboards,
    Achievements,
    ServerUnreachable,
    NoScores,
    NoAchievements,
    Unlocked,
    Locked,
    TestAd,
    RewardIn,  // {seconds}
};

// The texts of one language, English where that language lacks one.
class SystemTexts {
public:
    static constexpr std::size_t kCount = static_cast<std::size_t>(SystemText::RewardIn) + 1;
    using Fills = std::vector<std::pair<std::string_view, std::string>>;

    explicit SystemTexts(Language language) : spoken(language) {}
    // In the language of the world's device (its override, --lang, first); English without a device.
    static SystemTexts Of(const World& world);

    // The text, each "{placeholder}" of `fills` replaced by its value.
    std::string operator()(SystemText key, const Fills& fills = {}) const;
    Language language() const { return spoken; }

    // The text as written in that language's table; none when the table lacks it.
    static std::optional<std::string_view> Find(Language language, SystemText key);

private:
    Language spoken;
};

}  // namespace platform
