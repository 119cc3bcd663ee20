/*
 * Checks AudioManager by spawning it from scene-style JSON into a small game world and reading
 * back the audio sources it creates. Each test builds a manager through MakeManager, drives it
 * with Play and Stop by entry name, advances the world where time matters, and then inspects the
 * source attached to an entry. The tests index into manager.sounds, so the order of entries in
 * Catalogue is part of what they rely on. The last test covers loading itself: which entries are
 * refused, with what path and message, and which defaults fill the gaps.
 */
#include "audio/audio_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/data/load_error.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_mixer_group.hpp"
#include "platform/sound/audio_source.hpp"
#include "support/game_world.hpp"

#include <gtest/gtest.h>

#include <string>

namespace audio_manager_test {
namespace {

using game::AudioManager;
using nlohmann::json;
using platform::LogCapture;

// GoogleTest builds a new fixture for each test, so every test starts with its own world and an
// empty scene.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() { game.LoadEmptyScene(); }

    // A catalogue object as a scene describes it.
    AudioManager& MakeManager(json sounds, const std::string& name = "AudioManager") {
        // The manager is the object's only component, which is why the error paths checked further
        // down begin with /components/0/sounds.
        json object = {{"name", name},
                       {"components", json::array({{{"type", "AudioManager"},
                                                    {"mixerGroup", "audio/master.json"},
                                                    {"sounds", std::move(sounds)}}})}};
        return *game.Spawn(object).GetComponent<AudioManager>();
    }
    // Keys in extra are merged last, so they add to the entry and would replace its name or clip
    // if they repeated them.
    static json Entry(const std::string& name, const std::string& clip, json extra = json::object()) {
        json e = {{"name", name}, {"clip", clip}};
        e.update(extra);
        return e;
    }
    // Tests use these positions: 0 is Home_BGM with default spreads, 1 is Hit without any spread,
    // 2 is a second Hit with another clip, and 3 is Dead with its own volume and pitch.
    static json Catalogue() {
        return json::array({Entry("Home_BGM", "sounds/home_bgm.ogg", {{"loop", true}}),
                            Entry("Hit", "sounds/hit.ogg", {{"volumeVariance", 0}, {"pitchVariance", 0}}),
                            Entry("Hit", "sounds/dead.ogg"),
                            Entry("Dead", "sounds/dead.ogg", {{"volume", 0.5}, {"pitch", 2}})});
    }

    testsupport::GameWorld game;
};

TEST_F(AudioManagerTest, StartUpGivesEveryEntryItsOwnSilentSourceAndSurvivesLoads) {
    AudioManager& manager = MakeManager(Catalogue());
    EXPECT_EQ(AudioManager::instance.get(), &manager);
    auto sources = manager.gameObject().GetComponents<platform::AudioSource>();
    ASSERT_EQ(sources.size(), manager.sounds.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(manager.sounds[i].name);
        EXPECT_EQ(manager.sounds[i].source.get(), sources[i]);
        EXPECT_EQ(sources[i]->clip, manager.sounds[i].clip);
        EXPECT_EQ(sources[i]->loop, manager.sounds[i].loop);
        EXPECT_FALSE(sources[i]->playOnAwake);
        EXPECT_EQ(sources[i]->outputGroup, manager.mixerGroup);
    }
    // A source that started by itself would be playing after these frames.
    game.Step(3);
    for (auto* source : sources) EXPECT_FALSE(source->isPlaying());

    game.LoadEmptyScene();
    EXPECT_EQ(AudioManager::instance.get(), &manager);
}

TEST_F(AudioManagerTest, PlayVariesVolumeAndPitchWithinTheEntrysSpread) {
    AudioManager& manager = MakeManager(Catalogue());
    const auto& home = manager.sounds[0];  // defaults: volume 0.75, pitch 1, both spreads 0.1
    // Both start outside the possible range, so the first play replaces them.
    float lowest = 1, highest = 0;
    // A spread of 0.1 means 5% either way: 0.75 * 0.95 = 0.7125 and 0.75 * 1.05 = 0.7875. If draws
    // are uniform, a tenth of them fall below 0.72 and a tenth above 0.78, so 200 plays
    // practically always reach both ends.
    for (int i = 0; i < 200; ++i) {
        manager.Play("Home_BGM");
        lowest = std::min(lowest, home.source->volume);
        highest = std::max(highest, home.source->volume);
        EXPECT_GE(home.source->pitch, 0.95f);
        EXPECT_LE(home.source->pitch, 1.05f);
    }
    EXPECT_GE(lowest, 0.7125f);
    EXPECT_LE(highest, 0.7875f);
    EXPECT_LT(lowest, 0.72f) << "the volume should spread over its range";
    EXPECT_GT(highest, 0.78f);

    manager.Play("Dead");  // volume 0.5, pitch 2: the spread is relative
    // 5% of 0.5 is 0.025, so the volume lies in 0.475 to 0.525; an absolute spread could stray as
    // far as 0.45 or 0.55. The extra 1e-6 absorbs float rounding.
    EXPECT_NEAR(manager.sounds[3].source->volume, 0.5f, 0.5f * 0.05f + 1e-6f);
    EXPECT_NEAR(manager.sounds[3].source->pitch, 2.0f, 2.0f * 0.05f + 1e-6f);
    // The check above would also accept an unvaried pitch of exactly 2.
    EXPECT_NE(manager.sounds[3].source->pitch, 2.0f);
}

TEST_F(AudioManagerTest, ZeroSpreadPlaysTheConfiguredValuesAndTheFirstEntryOfANameWins) {
    AudioManager& manager = MakeManager(Catalogue());
    for (int i = 0; i < 3; ++i) {
        manager.Play("Hit");
        // Exact comparison works because 0.75 and 1 have exact float representations and a zero
        // spread must leave them untouched.
        EXPECT_EQ(manager.sounds[1].source->volume, 0.75f);
        EXPECT_EQ(manager.sounds[1].source->pitch, 1.0f);
    }
    EXPECT_TRUE(manager.sounds[1].source->isPlaying());
    // The duplicate has a source of its own, but lookup by name stops at the earlier entry.
    EXPECT_FALSE(manager.sounds[2].source->isPlaying());
    manager.Stop("Hit");
    EXPECT_FALSE(manager.sounds[1].source->isPlaying());
}

TEST_F(AudioManagerTest, PlayingAgainRestartsTheOneSource) {
    AudioManager& manager = MakeManager(Catalogue());
    auto& home = *manager.sounds[0].source;
    manager.Play("Home_BGM");
    game.StepSeconds(0.5f);
    const float before = home.time();
    EXPECT_GT(before, 0.3f);
    manager.Play("Home_BGM");
    // Without a restart the position would be beyond the 0.3 seconds already passed; after one it
    // is a single frame in.
    game.Step();
    EXPECT_LT(home.time(), 0.1f);
    int playing = 0;
    // Counting over the whole object also catches a second, overlapping source, which the entry's
    // own source would not reveal.
    for (auto* source : manager.gameObject().GetComponents<platform::AudioSource>()) playing += source->isPlaying();
    EXPECT_EQ(playing, 1);
}

TEST_F(AudioManagerTest, UnknownNamesWarnWithTheRequestedNameAndChangeNothing) {
    AudioManager& manager = MakeManager(Catalogue());
    manager.Play("Home_BGM");
    LogCapture log;
    manager.Play("hit");  // letter case matters
    manager.Stop("Nope");
    manager.Stop("");
    // Comparing the whole list fixes the order and number of warnings as well as their text.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Sound: hit not found!", "Sound: Nope not found!", "Sound:  not found!"}));
    EXPECT_TRUE(manager.sounds[0].source->isPlaying());
    EXPECT_FALSE(manager.sounds[1].source->isPlaying());

    // Drops the three warnings above, so the next check sees only what stopping an idle sound
    // logs.
    log.Clear();
    manager.Stop("Dead");  // known, never started
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItselfAndTheMusicPlaysOn) {
    AudioManager& first = MakeManager(Catalogue());
    first.Play("Home_BGM");
    game.StepSeconds(0.5f);
    auto& music = *first.sounds[0].source;
    const float before = music.time();

    // A Ref tests false once its object is gone, so it can be checked after the step that removes
    // the duplicate; a plain reference would dangle.
    platform::Ref<platform::GameObject> second = &MakeManager(Catalogue(), "AudioManager 2").gameObject();
    game.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::instance.get(), &first);
    EXPECT_TRUE(music.isPlaying());
    // A position beyond the earlier one shows the music neither stopped nor restarted.
    EXPECT_GT(music.time(), before);
}

TEST_F(AudioManagerTest, CatalogueEntriesAreCheckedWhenTheSceneIsRead) {
    // The same wording as a component's own fields.
    struct Case {
        json entry;
        std::string where;
        std::string problem;
    };
    // A bad or unknown key is reported at the key's own path, a missing one at the entry that
    // lacks it.
    const Case cases[] = {
        {{{"name", "Hit"}, {"clip", "sounds/hit.ogg"}, {"source", "#X"}}, "/components/0/sounds/0/source",
         "\"source\" is run-time state of Sound and cannot be set"},
        {{{"name", "Hit"}, {"volume", "loud"}}, "/components/0/sounds/0/volume", "expected a number, got \"loud\""},
        {{{"clip", "sounds/hit.ogg"}}, "/components/0/sounds/0", "missing key \"name\" of Sound"},
        {{{"name", "Hit"}, {"gain", 1}}, "/components/0/sounds/0/gain",
         "unknown key \"gain\" of Sound; expected one of name, clip, volume, volumeVariance, pitch, pitchVariance, "
         "loop, mixerGroup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        try {
            MakeManager(json::array({c.entry}));
            // Reached only when loading did not throw, so an accepted bad entry fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const platform::LoadError& e) {
            EXPECT_EQ(e.jsonPath, c.where) << e.what();
            EXPECT_EQ(e.problem, c.problem);
        }
    }
    // Only the name is required; the values checked below are the defaults for everything left
    // out.
    AudioManager& manager = MakeManager(json::array({{{"name", "Hit"}}}));
    const game::Sound& hit = manager.sounds[0];
    EXPECT_EQ(hit.volume, 0.75f);
    EXPECT_EQ(hit.volumeVariance, 0.1f);
    EXPECT_EQ(hit.pitch, 1.0f);
    EXPECT_EQ(hit.pitchVariance, 0.1f);
    EXPECT_FALSE(hit.loop);
    manager.Play("Hit");  // no clip: nothing plays, nothing breaks
    EXPECT_FALSE(hit.source->isPlaying());
}

}  // namespace
}  // namespace audio_manager_test
