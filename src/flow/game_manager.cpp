#include "flow/game_manager.hpp"

#include "audio/audio_manager.hpp"
#include "flow/fader.hpp"
#include "menus/translation.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/registered_type.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/store/preference_store.hpp"

#include <string_view>

namespace game {

namespace {

using platform::Component;
using platform::GameObject;

// The skins chooser and the game-services gateway sit in layers above this one; the manager reaches
// them through their registered type names, fields and handlers, so that it needs none of their code
// and does nothing while a scene holds neither.
Component* ComponentOfType(const GameObject& object, std::string_view typeName) {
    for (auto& c : object.Components())
        if (c->Type() && c->Type()->Name() == typeName) return c.get();
    return nullptr;
}

Component* StartedComponentOfType(const platform::World& world, std::string_view typeName) {
    for (auto& object : world.Objects()) {
        if (object->IsDestroyed()) continue;
        if (Component* c = ComponentOfType(*object, typeName); c && c->HasStarted()) return c;
    }
    return nullptr;
}

// The name of the object that the component's registered reference field points at; empty when unset.
std::string ReferencedName(const Component& component, std::string_view field) {
    const auto* type = dynamic_cast<const platform::RegisteredType*>(component.Type());
    const platform::FieldInfo* info = type ? type->FindField(field) : nullptr;
    if (!info) return "";
    nlohmann::json path = info->write(component);
    if (!path.is_string()) return "";
    const std::string text = path.get<std::string>();
    return text.substr(text.rfind('/') + 1);
}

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
    GameObject* object = world().Find("SkinsManager");
    Component* chooser = object ? ComponentOfType(*object, "SkinsManager") : nullptr;
    if (!chooser) return;
    playerSkin = ReferencedName(*chooser, "selectedDiz");
    playerTrail = ReferencedName(*chooser, "selectedTrail");
    playerBGM = ReferencedName(*chooser, "selectedBGM");
}

// The gateway's Load does nothing unless a user is signed in, so calling it is the same as asking
// first whether one is.
void GameManager::RequestCloudLoad() {
    Component* gateway = StartedComponentOfType(world(), "PlayGamesScript");
    if (gateway && gateway->Type()->HasHandler("Load")) gateway->Type()->CallHandler(*gateway, "Load", {});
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
