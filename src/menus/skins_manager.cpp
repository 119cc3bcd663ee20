/*
 * Holds the player's choice of character, trail and music and keeps it in the preferences. At
 * creation the choice comes from the defaults or from the stored names, later from the Select
 * handlers. Both ways run through Choose, which sets the current item, stores its name and passes
 * it to the game manager if there is one. Update compares the current items with those of the
 * buttons and redraws the buttons, so a selection never has to touch them.
 */
#include "menus/skins_manager.hpp"

#include "flow/game_manager.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/panel.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;

namespace {

std::string ItemName(const Ref<GameObject>& item) { return item ? item->name : ""; }

}  // namespace

void SkinsManager::Describe(platform::TypeBuilder<SkinsManager>& t) {
    t.Field("defaultDizSkin", &SkinsManager::defaultDizSkin)
        .Field("nyanSkin", &SkinsManager::nyanSkin)
        .Field("defaultTrail", &SkinsManager::defaultTrail)
        .Field("nyanTrail", &SkinsManager::nyanTrail)
        .Field("rainbowTrail", &SkinsManager::rainbowTrail)
        .Field("defaultBGM", &SkinsManager::defaultBGM)
        .Field("nyanBGM", &SkinsManager::nyanBGM)
        .Field("defaultDizButton", &SkinsManager::defaultDizButton)
        .Field("nyanSkinButton", &SkinsManager::nyanSkinButton)
        .Field("defaultTrailButton", &SkinsManager::defaultTrailButton)
        .Field("nyanTrailButton", &SkinsManager::nyanTrailButton)
        .Field("rainbowTrailButton", &SkinsManager::rainbowTrailButton)
        .Field("defaultBGMButton", &SkinsManager::defaultBGMButton)
        .Field("nyanBGMButton", &SkinsManager::nyanBGMButton)
        .Field("selectedDiz", &SkinsManager::selectedDiz)
        .Field("selectedTrail", &SkinsManager::selectedTrail)
        .Field("selectedBGM", &SkinsManager::selectedBGM)
        .Field("allSkins", &SkinsManager::allSkins)
        .Field("selected", &SkinsManager::selected)
        .Field("available", &SkinsManager::available)
        .Field("skinsPanel", &SkinsManager::skinsPanel)
        .Field("gamePanel", &SkinsManager::gamePanel)
        .Handler("SelectDizSkin", &SkinsManager::SelectDizSkin)
        .Handler("SelectTrail", &SkinsManager::SelectTrail)
        .Handler("SelectBGM", &SkinsManager::SelectBGM)
        .Handler("OpenSkins", &SkinsManager::OpenSkins)
        .Handler("CloseSkins", &SkinsManager::CloseSkins);
}

void SkinsManager::OnCreate() {
    if (!instance) instance = this;
    // A missing flag reads as 1, so a device with nothing stored counts as a first opening. The
    // test must come before the game manager clears the flag, or that opening would be taken for a
    // later one.
    if (platform::PreferenceStore::Of(world()).GetInt(keys::kFirstTimeOpening, 1) == 1) {
        ChooseDefaults();
    } else {
        RestoreStoredChoice();
    }
}

// The flag stays as it is: the game manager's start step, which comes later, also treats this opening
// as the first one and clears it.
void SkinsManager::ChooseDefaults() {
    platform::Log::Info("First Time Opening");
    // A default left unset in the scene arrives as null, which Choose ignores, so nothing is
    // stored for that kind.
    SelectDizSkin(defaultDizSkin.get());
    platform::Log::Info("Start aconteceu");
    platform::Log::Info(defaultDizSkin ? defaultDizSkin->name : "");
    SelectTrail(defaultTrail.get());
    SelectBGM(defaultBGM.get());
}

// Each pass runs over the whole list, so when several items carry the stored name the last one wins;
// a name no item carries leaves that kind at the scene's initial choice and writes nothing.
void SkinsManager::RestoreStoredChoice() {
    auto& store = platform::PreferenceStore::Of(world());
    // Each row pairs a preference key with the selector of its kind. Items are matched by name
    // alone, so a name shared by a skin and a trail would be taken in both passes.
    const struct {
        std::string_view key;
        void (SkinsManager::*select)(GameObject*);
    } passes[] = {{keys::kSelectedSkin, &SkinsManager::SelectDizSkin},
                  {keys::kSelectedTrail, &SkinsManager::SelectTrail},
                  {keys::kSelectedMusic, &SkinsManager::SelectBGM}};
    for (const auto& pass : passes) {
        const std::string stored = store.GetString(pass.key);
        // Selecting a match writes the same name back to the store, but it also hands the name to
        // a game manager that already exists.
        for (const Ref<GameObject>& item : allSkins)
            if (item && item->name == stored) (this->*pass.select)(item.get());
    }
}

// The three selectors differ only in the member, the preference key and the manager's field they
// give to Choose; a mixed-up row would store one kind under another.
void SkinsManager::SelectDizSkin(GameObject* item) { Choose(selectedDiz, keys::kSelectedSkin, &GameManager::playerSkin, item); }

void SkinsManager::SelectTrail(GameObject* item) { Choose(selectedTrail, keys::kSelectedTrail, &GameManager::playerTrail, item); }

void SkinsManager::SelectBGM(GameObject* item) { Choose(selectedBGM, keys::kSelectedMusic, &GameManager::playerBGM, item); }

// The item's name is what is stored and handed on.
void SkinsManager::Choose(Ref<GameObject>& current, std::string_view key, std::string GameManager::*managerName,
                          GameObject* item) {
    // A null item leaves the choice, the store and the manager untouched.
    if (!item) return;
    current = item;
    platform::PreferenceStore::Of(world()).SetString(key, item->name);
    // For SelectTrail this writes the manager's playerTrail. Without a manager the name is still
    // in the store.
    if (GameManager::instance) GameManager::instance.get()->*managerName = item->name;
}

std::string SkinsManager::ChosenSkinName() const { return ItemName(selectedDiz); }
std::string SkinsManager::ChosenTrailName() const { return ItemName(selectedTrail); }
std::string SkinsManager::ChosenMusicName() const { return ItemName(selectedBGM); }

// The cloud load does nothing unless a user is signed in.
void SkinsManager::OpenSkins() {
    if (PlayGamesScript::Instance) PlayGamesScript::Instance->Load();
    if (skinsPanel) skinsPanel->Show();
    if (gamePanel) gamePanel->Hide();
}

// Nothing is saved on closing, because Choose has already stored each selection as it was made.
void SkinsManager::CloseSkins() {
    if (skinsPanel) skinsPanel->Hide();
    if (gamePanel) gamePanel->Show();
}

// After SelectTrail with the nyan trail, the next update locks that button and opens the other two
// trail buttons. Each item must be paired with the current choice of its own kind, or its button
// would not show as chosen.
void SkinsManager::Update(float) {
    ShowChoiceOn(defaultDizButton.get(), defaultDizSkin, selectedDiz);
    ShowChoiceOn(defaultTrailButton.get(), defaultTrail, selectedTrail);
    ShowChoiceOn(defaultBGMButton.get(), defaultBGM, selectedBGM);
    ShowChoiceOn(nyanSkinButton.get(), nyanSkin, selectedDiz);
    ShowChoiceOn(nyanTrailButton.get(), nyanTrail, selectedTrail);
    ShowChoiceOn(nyanBGMButton.get(), nyanBGM, selectedBGM);
    ShowChoiceOn(rainbowTrailButton.get(), rainbowTrail, selectedTrail);
}

// The current choice cannot be chosen again; every other item always can.
void SkinsManager::ShowChoiceOn(platform::Button* button, const Ref<GameObject>& item,
                                const Ref<GameObject>& current) const {
    if (!button) return;
    // The first test keeps an unset item from matching an unset choice: both pointers would be
    // null and the button would be locked.
    const bool chosen = item && item.get() == current.get();
    button->interactable = !chosen;
    if (auto* picture = button->GetComponent<platform::Image>()) picture->sprite = chosen ? selected : available;
}

}  // namespace game
