/*
 * Builds the full-screen advertisement, runs its clock and reports how it ended. Show stores the
 * content, resets the clock, builds the widgets and runs a first Tick. Tick adds up foreground
 * time, then either ends a rewarded video or lets the close button appear. A press on the button
 * and the end of a video both go through Finish, which clears the screen's state before it calls
 * the content's handlers.
 */
#include "platform/adnet/ad_screen.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/ui/overlay_button.hpp"
#include "platform/ui/code_widgets.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

#include <cmath>
#include <string>

namespace platform {

namespace {

// Above the game's canvases and the game-services screens.
constexpr int kScreenSortingOrder = 31000;
constexpr Color kBackdrop{0.07f, 0.09f, 0.14f, 1};
constexpr Color kCloseFill{0.24f, 0.55f, 0.86f, 1};
constexpr Color kMark{1.0f, 0.86f, 0.30f, 1};
constexpr Color kLight{1, 1, 1, 1};

Text& Label(GameObject& object, const std::string& text, float fontSize, Color color) {
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    label.outline = true;
    label.outlineColor = {0, 0, 0, 0.6f};
    return label;
}

// Rounds up, so 4.2 seconds left reads 5 and the text doesn't reach 0 while a real part of a
// second remains. The small subtraction absorbs rounding noise: 3.0000001 left still reads 3, not
// 4.
std::string CountdownText(const SystemTexts& texts, double left) {
    return texts(SystemText::RewardIn, {{"seconds", std::to_string(static_cast<int>(std::ceil(left - 1e-6)))}});
}

}  // namespace

AdScreen::AdScreen(World& world)
    : world(world), overlay(world, {kRootName, kScreenSortingOrder, kBackdrop}), texts(Language::English) {}

void AdScreen::Show(Content shown) {
    // Content passed while a screen is up is dropped and its handlers never run, so a caller that
    // needs to know asks IsShown first.
    if (IsShown()) return;
    content = std::move(shown);
    elapsed = 0;
    // Set before the first Tick, which then adds nothing to the elapsed time; otherwise the time
    // since the previous advertisement would count.
    lastTickAt = world.time.runTime;
    texts = SystemTexts::Of(world);
    Build();
    // Ticking at once fills in the countdown, and shows a close button with no delay without
    // waiting for the next frame.
    Tick();
}

void AdScreen::Build() {
    // The advertisement covers the whole game: its backdrop is not dimmed but dark.
    GameObject& screen = CreateWidget(world, overlay.Open(), "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject& picture = CreateWidget(world, screen, "Picture", {0, 0}, {1, 1}, {0, 0}, {-80, -360});
    auto& image = picture.AddComponent<Image>();
    image.sprite = content.picture;
    image.preserveAspect = true;
    image.raycastTarget = false;
    if (!content.picture) image.color = kCloseFill;
    if (content.test)
        Label(CreateWidget(world, screen, "TestAd", {0.5f, 1}, {0.5f, 1}, {0, -110}, {700, 110}), texts(SystemText::TestAd), 64, kMark);
    // The text stays empty until Tick writes it. An interstitial has no reward time, so its
    // countdown reference stays null.
    if (content.rewardAfter)
        countdown = &Label(CreateWidget(world, screen, "Countdown", {0.5f, 0}, {0.5f, 0}, {0, 140}, {900, 110}), "", 60, kLight);

    GameObject& close = CreateWidget(world, screen, "Close", {1, 1}, {1, 1}, {-110, -110}, {150, 150});
    auto& closeImage = close.AddComponent<Image>();
    closeImage.sprite = content.closePicture;
    if (!content.closePicture) {
        closeImage.color = kCloseFill;
        Label(CreateWidget(world, close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 70, kLight);
    }
    auto& button = close.AddComponent<OverlayButton>();
    button.action = [this] { PressClose(); };
    overlay.BackPresses(button);
    close.SetActive(false);
    closeButton = &close;
}

void AdScreen::Tick() {
    if (!IsShown()) return;
    // The run's clock goes on in every frame, paused ones included; a phone stops the advertisement
    // only while the application is away.
    if (!world.Pause().InBackground()) elapsed += world.time.runTime - lastTickAt;
    // Moves on in the background too, so time spent away is skipped instead of being added in one
    // jump on return.
    lastTickAt = world.time.runTime;
    // The tolerance lets a delay count as reached when the summed frame times fall short of it
    // only by rounding.
    const double shown = elapsed + kTimeTolerance;
    // Comes before the close button's check: the frame that reaches the full length ends the video
    // with its reward.
    if (content.rewardAfter && shown >= *content.rewardAfter) {
        Finish(true);
        return;
    }
    // A live countdown implies a set reward time, since Build creates it only then and Finish
    // clears both together.
    if (countdown) countdown->text = CountdownText(texts, *content.rewardAfter - elapsed);
    if (GameObject* close = closeButton.get(); close && !close->activeSelf() && shown >= content.closeAfter)
        close->SetActive(true);
}

// "Back" reaches the button before it is on screen too; only a close button that is there closes.
void AdScreen::PressClose() {
    if (GameObject* close = closeButton.get(); close && close->activeSelf()) Finish(false);
}

void AdScreen::Finish(bool reward) {
    overlay.Close();
    closeButton.reset();
    countdown.reset();
    // The handlers may show another screen.
    Content ended = std::move(content);
    // A moved-from object may still hold old values, so the content is reset explicitly. The
    // handlers run from the local copy, which stays alive even if one of them calls Show and
    // replaces the content.
    content = {};
    if (reward && ended.rewarded) ended.rewarded();
    if (ended.closed) ended.closed();
}

}  // namespace platform
