/*
 * Drives a scene's interface: it picks a translation at start, then Update copies the game's
 * current state into labels, buttons and toggles. The handlers work the other way, changing the
 * game manager, the stored preferences, the music or the sign-in, and the next refresh shows what
 * came of it. Switches change the manager's value and the stored one together, so the two stay
 * equal. References to controls and managers may be empty, and a step that lacks its own is
 * skipped.
 */
#include "menus/ui.hpp"

#include "ads/ad_mob_manager.hpp"
#include "audio/audio_manager.hpp"
#include "flow/game_manager.hpp"
#include "locale/locale.hpp"
#include "locale/translation.hpp"
#include "net/internet_checker.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/preference_keys.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/device/device.hpp"
#include "platform/services/game_services.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

#include <string>

namespace game {

using platform::GameObject;
using platform::Ref;

namespace {

// An unset label is passed over, so a scene may leave out labels it does not have.
void SetText(const Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Without a PlayGamesScript the player counts as signed out.
bool SignedIn() { return PlayGamesScript::Instance && PlayGamesScript::Instance->IsUserLoggedIn(); }

// An object without an Image component is left as it is, as is a null one.
void ShowPicture(GameObject* object, const std::shared_ptr<platform::Sprite>& sprite) {
    if (!object) return;
    if (auto* picture = object->GetComponent<platform::Image>()) picture->sprite = sprite;
}

}  // namespace

// The quoted names are separate from the C++ ones, so renaming a member does not rename its entry.
// The translation is not listed, since ChooseTranslation sets it.
void UI::Describe(platform::TypeBuilder<UI>& t) {
    t.Field("debugText", &UI::debugText)
        .Field("musicOnSprite", &UI::musicOnSprite)
        .Field("musicOffSprite", &UI::musicOffSprite)
        .Field("sfxOnSprite", &UI::sfxOnSprite)
        .Field("sfxOffSprite", &UI::sfxOffSprite)
        .Field("login", &UI::login)
        .Field("logout", &UI::logout)
        .Field("login_options", &UI::login_options)
        .Field("logout_options", &UI::logout_options)
        .Field("rewardButton", &UI::rewardButton)
        .Field("play", &UI::play)
        .Field("options", &UI::options)
        .Field("skins", &UI::skins)
        .Field("skins_panel", &UI::skins_panel)
        .Field("music", &UI::music)
        .Field("sfx", &UI::sfx)
        .Field("rewardAd", &UI::rewardAd)
        .Field("warning", &UI::warning)
        .Field("topScores", &UI::topScores)
        .Field("replay", &UI::replay)
        .Field("score", &UI::score)
        .Field("optionsPanel", &UI::optionsPanel)
        .Field("gamePanel", &UI::gamePanel)
        .Field("leftToRight", &UI::leftToRight)
        .Field("rightToLeft", &UI::rightToLeft)
        .Field("warningPanel", &UI::warningPanel)
        .Handler("PlayGame", &UI::PlayGame)
        .Handler("Options", &UI::Options)
        .Handler("CloseOptions", &UI::CloseOptions)
        .Handler("MusicToogle", &UI::MusicToogle)
        .Handler("DisableEffects", &UI::DisableEffects)
        .Handler("ToggleSide", &UI::ToggleSide)
        .Handler("Login", &UI::Login)
        .Handler("ForceLogin", &UI::ForceLogin)
        .Handler("AvoidLogin", &UI::AvoidLogin)
        .Handler("Logout", &UI::Logout)
        .Handler("ShowLeaderboardsUI", &UI::ShowLeaderboardsUI)
        .Handler("ShowAchievementsUI", &UI::ShowAchievementsUI)
        .Handler("ShowReward", &UI::ShowReward)
        .Handler("Retry", &UI::Retry)
        .Handler("QuitGame", &UI::QuitGame);
}

void UI::Start() {
    // Set before ChooseTranslation, which offers the translation to Locale only from the
    // controller that is the instance. A second controller still gets a translation for its own
    // labels.
    if (!instance) instance = this;
    ChooseTranslation();
}

// The scene's labels read what the scene's controller chose.
void UI::ChooseTranslation() {
    // Both languages come from the manager. Without one the translation keeps its value, null at
    // first, and the label updates are skipped while it is null.
    if (GameManager* manager = GameManager::instance.get())
        translation = Locale::Choose(world().GetOrAddService<platform::Device>(), manager->ptbr, manager->enUS);
    if (instance == this) Locale::Of(world()).Offer(*this, translation);
}

void UI::Update(float) {
    GameManager* manager = GameManager::instance.get();
    // RefreshOrientation, reached through RefreshMenu, uses the manager without a check of its own
    // and depends on this return.
    if (!manager) return;
    const int scene = manager->currentScene();
    if (scene == 0) {
        RefreshMenu();
    } else if (scene == 1 && translation) {
        SetText(replay, translation->replay);
    }
}

// Rewrites debugText on every frame of scene 0, so a message set there by Login or Logout lasts
// only until the next refresh.
void UI::RefreshMenu() {
    SetText(debugText, SignedIn() ? "True" : "False");
    RefreshLabels();
    SaveManager* saves = SaveManager::instance.get();
    SetText(score, std::to_string(saves ? saves->State.Highscore : 0));
    // No ad manager means a button that cannot be pressed, the same as no video to watch.
    if (rewardButton) rewardButton->interactable = AdMobManager::instance && AdMobManager::instance->CanWatchRewardVideo();
    RefreshSignIn();
    RefreshOrientation();
}

void UI::RefreshSignIn() {
    // Read once for all four objects, so a login control and its logout counterpart are never
    // shown together.
    const bool signedIn = SignedIn();
    Show(login, !signedIn);
    Show(login_options, !signedIn);
    Show(logout, signedIn);
    Show(logout_options, signedIn);
}

// Setting the texts on each refresh means a changed translation appears without any further call.
// The Skins text serves two labels, skins and skins_panel.
void UI::RefreshLabels() {
    if (!translation) return;
    SetText(play, translation->Play);
    SetText(options, translation->Options);
    SetText(skins, translation->Skins);
    SetText(skins_panel, translation->Skins);
    SetText(music, translation->Music);
    SetText(sfx, translation->SFX);
    SetText(rewardAd, translation->rewardAd);
    SetText(warning, translation->warning);
    SetText(topScores, translation->topScores);
}

// Any value but "LeftToRight", the empty one included, shows the right-to-left toggle on. The toggles
// only show the manager's orientation here: reporting it would store "RightToLeft" for an empty value,
// and the next stage would be mirrored although nobody chose that side.
void UI::RefreshOrientation() {
    const bool leftSide = GameManager::instance->orientation == choices::kLeftToRight;
    if (leftToRight) leftToRight->SetIsOnWithoutNotify(leftSide);
    if (rightToLeft) rightToLeft->SetIsOnWithoutNotify(!leftSide);
}

void UI::PlayGame() {
    if (AudioManager::instance) AudioManager::instance->Stop("Home_BGM");
    if (GameManager::instance) GameManager::instance->FadeToLevel(1);
}

void UI::Options() {
    // A repeated press ends here, so gamePanel is hidden only together with an actual opening.
    if (!optionsPanel || optionsPanel->IsShown()) return;
    optionsPanel->Show();
    if (gamePanel) gamePanel->Hide();
}

void UI::CloseOptions() {
    // Closing what is not open must not bring gamePanel back, so this returns before touching it.
    if (!optionsPanel || !optionsPanel->IsShown()) return;
    optionsPanel->Hide();
    if (gamePanel) gamePanel->Show();
}

void UI::MusicToogle(GameObject* switchObject) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    auto& store = platform::PreferenceStore::Of(world());
    // The new state comes from the manager, not from the picture: with musicOn true, nowOn is
    // false, the off sprite is shown, 0 is stored and "Home_BGM" stops.
    const bool nowOn = !manager->musicOn;
    ShowPicture(switchObject, nowOn ? musicOnSprite : musicOffSprite);
    manager->musicOn = nowOn;
    store.SetInt(keys::kMusicOn, nowOn ? 1 : 0);
    // Checked only after the choice is stored, so the switch works and is remembered even without
    // an audio manager.
    if (!AudioManager::instance) return;
    if (nowOn) {
        AudioManager::instance->Play("Home_BGM");
    } else {
        AudioManager::instance->Stop("Home_BGM");
    }
}

// Nothing is played or stopped: the effects are asked for where they happen, by the stored switch.
void UI::DisableEffects(GameObject* switchObject) {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    // Despite the method's name this flips both ways: with sfxOn false the effects go on and 1 is
    // stored.
    const bool nowOn = !manager->sfxOn;
    ShowPicture(switchObject, nowOn ? sfxOnSprite : sfxOffSprite);
    manager->sfxOn = nowOn;
    platform::PreferenceStore::Of(world()).SetInt(keys::kSfxOn, nowOn ? 1 : 0);
}

// Whether the toggle went on or off is not looked at: the exclusive pair reports the one switched on
// last, so that one wins.
void UI::ToggleSide(platform::Toggle* toggle) {
    GameManager* manager = GameManager::instance.get();
    if (!manager || !toggle) return;
    // The toggle's object name carries the choice. "LeftToRight" is kept as it is and any other
    // name gives the right-to-left value, so what is stored here is never empty.
    manager->orientation = toggle->gameObject().name == choices::kLeftToRight ? choices::kLeftToRight : choices::kRightToLeft;
    platform::PreferenceStore::Of(world()).SetString(keys::kOrientation, manager->orientation);
}

void UI::Login() {
    // Written before the request, because SignIn can call the failure callback before it returns,
    // and that message must replace this one.
    SetText(debugText, "Login...");
    if (!PlayGamesScript::Instance) return;
    // The answer may come after this scene is gone.
    Ref<UI> self(this);
    PlayGamesScript::Instance->SignIn(
        [self] {
            if (UI* ui = self.get()) ui->OnLoginSuccess();
        },
        [self] {
            if (UI* ui = self.get()) ui->OnLoginFailure();
        });
}

void UI::OnLoginSuccess() {
    // The player is signed in only now, and Load does nothing for a signed-out player, so the
    // cloud record is asked for at this point.
    if (PlayGamesScript::Instance) PlayGamesScript::Instance->Load();
    SetText(debugText, "Successful login!");
}

void UI::OnLoginFailure() { SetText(debugText, "Failed to log in"); }

// The panel closes without waiting for the sign-in's answer, and unlike AvoidLogin this does not
// start the game.
void UI::ForceLogin() {
    Login();
    if (warningPanel) warningPanel->Hide();
}

void UI::AvoidLogin() {
    if (warningPanel) warningPanel->Hide();
    PlayGame();
}

// The message appears even if nobody was signed in; SignOut then changes no login state.
void UI::Logout() {
    SetText(debugText, "Logged out!");
    if (PlayGamesScript::Instance) PlayGamesScript::Instance->SignOut();
}

void UI::ShowLeaderboardsUI() { platform::GameServices::Of(world()).ShowLeaderboards(); }

void UI::ShowAchievementsUI() { platform::GameServices::Of(world()).ShowAchievements(); }

// Only the connection check's answer lets the panel go; a missing checker counts as connected, as a
// fresh one does.
void UI::Retry() {
    InternetChecker* checker = InternetChecker::instance.get();
    // The flag holds the last periodic answer, not a fresh one. With the default interval of 3
    // seconds, a connection that has just come back may be noticed only on a later press.
    if (checker && !checker->connectionState) return;
    if (warningPanel) warningPanel->Hide();
    world().time.timeScale = 1;
}

// Readiness is not checked here; in the menu, RefreshMenu keeps rewardButton from being pressed
// while no video can be watched.
void UI::ShowReward() {
    if (AdMobManager::instance) AdMobManager::instance->DiplayRewardVideo();
}

void UI::QuitGame() { world().GetOrAddService<platform::Device>().Quit(); }

}  // namespace game
