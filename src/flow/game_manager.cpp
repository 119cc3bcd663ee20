#include "flow/game_manager.hpp"

#include "audio/audio_manager.hpp"
#include "flow/chosen_items.hpp"
#include "flow/fader.hpp"
#include "locale/translation.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"

namespace game {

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
    if (store.GetInt(keys::kFirstTimeOpening, 1) == 1) {
        ApplyFirstOpening();
    } else {
        orientation = store.GetString(keys::kOrientation);
        platform::Log::Info("NOT First Time Opening");
    }
    world().DontDestroyOnLoad(gameObject());
    if (store.GetInt(keys::kMusicOn, 0) != 0 && AudioManager::instance) AudioManager::instance->Play("Home_BGM");
    store.SetInt(keys::kFirstTimeOpening, 0);
    CopySkinChoice();
    RequestCloudLoad();
}

void GameManager::ApplyFirstOpening() {
    auto& store = platform::PreferenceStore::Of(world());
    store.SetInt(keys::kMusicOn, 1);
    store.SetInt(keys::kSfxOn, 1);
    store.SetString(keys::kOrientation, choices::kLeftToRight);
    orientation = store.GetString(keys::kOrientation);
}

void GameManager::CopySkinChoice() {
    platform::GameObject* object = world().Find("SkinsManager");
    const ChosenItems* chooser = object ? object->GetComponent<ChosenItems>() : nullptr;
    if (!chooser) return;
    playerSkin = chooser->ChosenSkinName();
    playerTrail = chooser->ChosenTrailName();
    playerBGM = chooser->ChosenMusicName();
}

// The gateway starts before the manager in the essentials; without one there is nothing to load from.
// The automatic sign-in that the gateway asks for at its start completes some frames after this start,
// so while nobody is signed in the load waits for that sign-in. Either way the manager loads once.
void GameManager::RequestCloudLoad() {
    PlayGamesScript* gateway = PlayGamesScript::Instance.get();
    if (!gateway) return;
    if (gateway->IsUserLoggedIn()) {
        gateway->Load();
        return;
    }
    gateway->OnSignedInAutomatically.Subscribe(*this, [] {
        if (PlayGamesScript::Instance) PlayGamesScript::Instance->Load();
    });
}

void GameManager::Update(float) {
    auto& store = platform::PreferenceStore::Of(world());
    musicOn = store.GetInt(keys::kMusicOn, 0) != 0;
    sfxOn = store.GetInt(keys::kSfxOn, 0) != 0;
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
    if (!musicOn || !AudioManager::instance) return;
    if (scene.BuildIndex() == 1) AudioManager::instance->Play(playerBGM == choices::kNyanMusic ? "Nyan_BGM" : "Stage_BGM");
    if (scene.BuildIndex() == 0) PlayMenuMusic();
}

// The manager outlives the menu and starts once, so a return to the menu would otherwise stay silent
// until the music switch is used. The menu's music replaces whatever the stage left playing: a run left
// from its pause may still have its music on.
void GameManager::PlayMenuMusic() {
    AudioManager::instance->Stop("Stage_BGM");
    AudioManager::instance->Stop("Nyan_BGM");
    AudioManager::instance->Play("Home_BGM");
}

}  // namespace game
