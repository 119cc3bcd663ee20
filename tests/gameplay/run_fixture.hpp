#pragma once

// A small world for the run's components, built in code: a registry with the platform's and the game's
// types, input, a memory-only preference store, a main camera and helpers to make the character and
// pictures. Frames are 1/60 s and the seed is fixed.
#include "ads/ad_mob_manager.hpp"
#include "audio/audio_manager.hpp"
#include "gameplay/countdown.hpp"
#include "gameplay/player.hpp"
#include "gameplay/score.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/save_manager.hpp"
#include "gameplay/stay_inside.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/world.hpp"
#include "platform/data/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "support/game_world.hpp"
#include "support/recording_interstitial.hpp"
#include "support/recording_services.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::testing {

inline constexpr float kDt = 1.0f / 60.0f;

// A blank picture `w` x `h` world units at scale 1.
inline std::shared_ptr<platform::Sprite> BlankSprite(float w, float h) {
    auto px = [](float units) { return std::to_string(static_cast<int>(units * platform::Sprite::kDefaultPixelsPerUnit)); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(w) + "\" height=\"" + px(h) +
                      "\" viewBox=\"0 0 " + px(w) + " " + px(h) + "\"></svg>";
    return platform::Sprite::FromBytes(svg, "blank.svg");
}

// Builds one bare object of a given name: stands in for obstacle layouts and effects.
class MarkerTemplate : public platform::ObjectTemplate {
public:
    explicit MarkerTemplate(std::string name) : name(std::move(name)) {}
    std::vector<std::unique_ptr<platform::GameObject>> Build(platform::World& world) const override {
        std::vector<std::unique_ptr<platform::GameObject>> built;
        built.push_back(std::make_unique<platform::GameObject>(world, name));
        return built;
    }
    const std::string& Path() const override { return name; }

private:
    std::string name;
};

// The saved record and the gateway as the essentials hold them, on a RecordingServices platform, the ad
// manager with a loaded interstitial, and the calls the run makes, in order. Without a record there is no save manager at all.
struct RecordingLinks {
    std::optional<int> highscore;
    std::optional<int> extraLife;
    std::vector<std::string> calls;

    void Install(platform::World& world) {
        platform::GameServices::Install(world, std::make_unique<testsupport::RecordingServices>(calls));
        if (highscore || extraLife) {
            auto& manager = world.CreateObject("SaveManager").AddComponent<SaveManager>();
            SaveManager::instance = &manager;
            manager.State = {highscore.value_or(0), extraLife.value_or(0)};
        }
        auto& gateway = world.CreateObject("PlayGames").AddComponent<PlayGamesScript>();
        gateway.enableSaveGame = true;
        gateway.cloudSaveName = "record";
        // Reachable before its start step, as when the essentials started in an earlier frame.
        PlayGamesScript::Instance = &gateway;
        // An ad manager that has started: its interstitial is loaded and writes its showing down.
        auto& ads = world.CreateObject("AdMobManager").AddComponent<AdMobManager>();
        ads.enabled = false;
        ads.interstitialAd = std::make_shared<testsupport::RecordingInterstitial>(calls);
        AdMobManager::instance = &ads;
    }
};

class RunFixture : public ::testing::Test {
protected:
    platform::World world;
    platform::Registry registry;
    platform::Input* input = nullptr;
    platform::Camera* camera = nullptr;

    RunFixture() {
        world.random.Seed(7);
        testsupport::RegisterEverything(registry);
        world.types = &registry;
        input = &world.AddService<platform::Input>(world);
        world.AddService<platform::PreferenceStore>(std::filesystem::path());
        platform::GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.localPosition = {0, 0, -10};
        camera = &cam.AddComponent<platform::Camera>();
    }

    // A sound catalogue with no entries: every Play and Stop leaves "Sound: <name> not found!" in the log.
    AudioManager& MakeEmptyCatalogue() { return world.CreateObject("AudioManager").AddComponent<AudioManager>(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }

    // The character as the stage builds it: tag "Player", a box area, a kinematic body, Player, StayInside.
    Player& MakePlayer(platform::Vec3 at = {-2, 0, 0}) {
        platform::GameObject& o = world.CreateObject("Player");
        o.tag = "Player";
        o.transform.localPosition = at;
        auto& box = o.AddComponent<platform::BoxCollider2D>();
        box.size = {1, 1};
        o.AddComponent<platform::Rigidbody2D>().bodyType = platform::BodyType::Kinematic;
        auto& player = o.AddComponent<Player>();
        o.AddComponent<StayInside>();
        return player;
    }

    platform::Text& MakeText(const std::string& name, bool shown = true) {
        platform::GameObject& o = world.CreateObject(name);
        o.SetActive(shown);
        return o.AddComponent<platform::Text>();
    }

    // Screen pixels of a world point through the main camera.
    platform::Vec2 ScreenOf(platform::Vec3 worldPoint) const {
        platform::Vec3 s = camera->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }
};

}  // namespace game::testing
