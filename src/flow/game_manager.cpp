#include "flow/game_manager.hpp"

#include "audio/audio_manager.hpp"
#include "flow/fader.hpp"
#include "persistence/play_games_script.hpp"
#include "menus/skins_manager.hpp"
#include "menus/translation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"

namespace game {

namespace {

// The name of a chosen item object; empty when nothing is chosen.
std::string ItemName(const platform::Ref<platform::GameObject>& item) { return item ? item->name : ""; }

}  // namespace

void GameManager::Describe(platform::TypeBuilder<GameManager>& t) {
    t.Field("ptbr", &GameManager::ptbr)
        .Field("enUS", &GameManager::enUS)
        .State("musicOn", &GameManager::musicOn)
        .State("sfxOn", &GameManager::sfxOn)
        .State("orientation", &GameManager::orientation)
        .State("playerSkin", &GameManager::playerSkin)
        .State("playerTrail", &GameManager::playerTrail)
        .State("playerBGM", &GameManager::playerBGM)
        .Handler("FadeToLevel", &GameManager::FadeToLevel);
}

void GameManager::OnCreate() {
    if (!instance) instance = this;
}

void GameManager::Start() {
    world().scenes.SubscribeLoaded(*this, [this](platform::Scene& scene, platform::LoadSceneMode mode) {
        OnSceneLoaded(scene, mode);
    });
    auto& store = platform::PreferenceStore::Of(world());
    if (store.GetInt("FIRSTTIMEOPENING", 1) == 1) {
        ApplyFirstOpening();
    } else {
        orientation = store.GetString("orientation");
        platform::Log::Info("NOT First Time Opening");
    }
    world().DontDestroyOnLoad(gameObject());
    if (store.GetInt("musicOn", 0) != 0 && AudioManager::instance) AudioManager::instance->Play("Home_BGM");
    store.SetInt("FIRSTTIMEOPENING", 0);
    CopySkinChoice();
    RequestCloudLoad();
}

void GameManager::ApplyFirstOpening() {
    auto& store = platform::PreferenceStore::Of(world());
    store.SetInt("musicOn", 1);
    store.SetInt("sfxOn", 1);
    store.SetString("orientation", "LeftToRight");
    orientation = store.GetString("orientation");
}

void GameManager::CopySkinChoice() {
    platform::GameObject* object = world().Find("SkinsManager");
    SkinsManager* chooser = object ? object->GetComponent<SkinsManager>() : nullptr;
    if (!chooser) return;
    playerSkin = ItemName(chooser->selectedDiz);
    playerTrail = ItemName(chooser->selectedTrail);
    playerBGM = ItemName(chooser->selectedBGM);
}

// The gateway starts before the manager in the essentials; without one there is nothing to load from.
void GameManager::RequestCloudLoad() {
    if (PlayGamesScript::Instance && PlayGamesScript::Instance->IsUserLoggedIn()) PlayGamesScript::Instance->Load();
}

void GameManager::Update(float) {
    auto& store = platform::PreferenceStore::Of(world());
    musicOn = store.GetInt("musicOn", 0) != 0;
    sfxOn = store.GetInt("sfxOn", 0) != 0;
}

int GameManager::currentScene() const { return world().scenes.ActiveBuildIndex(); }

void GameManager::FadeToLevel(int level) {
    if (!Fader::instance) {
        platform::Log::Warning("GameManager: no fader to change to scene " + std::to_string(level));
        return;
    }
    Fader::instance->FadeToLevel(level);
}

void GameManager::OnSceneLoaded(platform::Scene& scene, platform::LoadSceneMode) {
    if (scene.BuildIndex() != 1 || !musicOn || !AudioManager::instance) return;
    AudioManager::instance->Play(playerBGM == "NyanMusic" ? "Nyan_BGM" : "Stage_BGM");
}

}  // namespace game
