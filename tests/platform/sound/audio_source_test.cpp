/*
 * Plays generated WAV clips through AudioSource components in a small world and checks isPlaying
 * and time as frames go by. SoundWorld ties together the temporary files, the world, its assets
 * and its audio device; a test takes a source from it, calls Play and moves time on with Run or a
 * single Frame. The AudioSourceOn tests run once on the loopback output and once on the silent
 * one, with the same expectations for both. The plain Sound tests look at clip and mixer group
 * loading, including clips of the game and Ogg headers built by hand, and at destroying a source
 * that is playing.
 */
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/load_error.hpp"
#include "platform/sound/audio_backend.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_device.hpp"
#include "platform/sound/audio_mixer_group.hpp"
#include "platform/sound/audio_source.hpp"
#include "support/temp_folder.hpp"
#include "support/wav_file.hpp"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace audio_source_test {
using namespace platform;
namespace fs = std::filesystem;
using testsupport::WriteWav;

namespace {

// The length of one frame in Run. Source state is compared after whole frames, so the moments
// checked lie on multiples of 0.05 s, such as four frames for 0.2 s.
constexpr float kDt = 0.05f;

// The clips and the mixer group the tests here read, in a folder of the test's own.
struct SoundFolder {
    // The folder member is ready here although it is declared further down, since members are
    // initialised before the constructor's body runs.
    SoundFolder() {
        WriteWav(folder.File("quarter.wav"), 1, 22050, 0.25);
        WriteWav(folder.File("half.wav"), 2, 44100, 0.5);
        WriteWav(folder.File("music.wav"), 1, 22050, 5.0);  // long enough to be streamed
        std::ofstream(folder.File("not_a_sound.wav")) << "hello";
        std::ofstream(folder.File("music.json")) << R"({"name": "Music", "volume": 0.5})";
    }
    const fs::path& Path() const { return folder.Path(); }
    testsupport::TempFolder folder{"swerve-sound"};
};

// The order of the members matters: the files must exist before the assets are pointed at their
// folder, and the world must exist before either service is added to it. Destruction runs the
// other way, so the world is gone before the folder is removed.
struct SoundWorld {
    explicit SoundWorld(AudioOutput output) : device(world.AddService<AudioDevice>(world, output)) {
        // A fixed seed makes the world's random draws the same on each run.
        world.random.Seed(7);
    }
    SoundFolder files;
    World world;
    Assets& assets = world.AddService<Assets>(world, files.Path());
    AudioDevice& device;

    // Gives a source with its clip set but not yet started; the caller may still change loop or
    // pitch before calling Play.
    AudioSource& Source(const std::string& clipPath) {
        AudioSource& s = world.CreateObject("Speaker").AddComponent<AudioSource>();
        s.clip = assets.Load<AudioClip>(clipPath);
        return s;
    }
    // Steps whole frames, so a length that is no multiple of kDt is rounded up. The small margin
    // absorbs float rounding: for 0.2 the loop must end after four frames, even if the summed t
    // comes out a hair under 0.2.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
    }
};

// Every source behaves the same on the loopback device, which really mixes, and on the silent one.
class AudioSourceOn : public ::testing::TestWithParam<AudioOutput> {};

TEST_P(AudioSourceOn, OpensWhatWasAsked) {
    SoundWorld w(GetParam());
    EXPECT_EQ(w.device.output(), GetParam()) << w.device.Backend().Name();
}

TEST_P(AudioSourceOn, AShortClipPlaysForItsLengthThenStops) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("quarter.wav");
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // Short of the clip's 0.25 s; the next 0.1 s goes past its end.
    w.Run(0.2f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 0.02f);
    w.Run(0.1f);
    EXPECT_FALSE(s.isPlaying());
    w.Run(0.5f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, PlayWhilePlayingStartsOver) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("half.wav");
    s.Play();
    w.Run(0.3f);
    ASSERT_NEAR(s.time(), 0.3f, 0.02f);
    s.Play();
    EXPECT_NEAR(s.time(), 0.0f, 0.01f);
    w.Run(0.4f);  // 0.7 s after the first start: only a restart is still playing
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 0.02f);
    // Now 0.55 s after the restart, beyond the clip's half second.
    w.Run(0.15f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, ALoopKeepsPlayingUntilStopped) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("quarter.wav");
    s.loop = true;
    s.Play();
    w.Run(1.1f);
    EXPECT_TRUE(s.isPlaying());
    // Four passes of 0.25 s make 1.0 s, which leaves 0.1 s into the fifth: time counts within the
    // pass, not from the call to Play.
    EXPECT_NEAR(s.time(), 0.1f, 0.02f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    w.Run(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, LoopingTurnedOffMidwayEndsAtTheClipsEnd) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("quarter.wav");
    s.loop = true;
    s.Play();
    // One pass is over and the second is 0.05 s in, so the clip now has to end at 0.5 s.
    w.Run(0.3f);
    s.loop = false;  // reaches the voice at the frame's end
    // At 0.45 s the second pass is still sounding; the 0.1 s that follow go past its end at 0.5 s.
    w.Run(0.15f);
    EXPECT_TRUE(s.isPlaying());
    w.Run(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, PitchChangesHowLongAClipLasts) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("half.wav");
    s.pitch = 2;
    s.Play();
    // At double pitch the half second lasts 0.25 s, which lies between the two checks at 0.2 s and
    // 0.3 s.
    w.Run(0.2f);
    EXPECT_TRUE(s.isPlaying());
    w.Run(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, WithoutAClipNothingPlays) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("half.wav");
    s.Play();
    s.clip.reset();
    // The first Play had started a sound, so this also shows that a Play without a clip does not
    // leave the earlier one running.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, PlayOnAwakeStartsWhenShownAndHidingStops) {
    SoundWorld w(GetParam());
    auto clip = w.assets.Load<AudioClip>("half.wav");
    // Built outside the world so that clip and playOnAwake are set before Adopt brings the objects
    // in, which is when a source decides whether to start.
    std::vector<std::unique_ptr<GameObject>> built;
    for (bool awake : {true, false}) {
        built.push_back(std::make_unique<GameObject>(w.world, awake ? "Awake" : "Quiet"));
        AudioSource& s = built.back()->AddComponent<AudioSource>();
        s.clip = clip;
        s.playOnAwake = awake;
    }
    // Taken before the vector is moved away; Adopt takes over the ownership, and the objects stay
    // at their addresses.
    GameObject* awake = built[0].get();
    GameObject* quiet = built[1].get();
    w.world.Adopt(std::move(built));
    EXPECT_TRUE(awake->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(quiet->GetComponent<AudioSource>()->isPlaying());
    awake->SetActive(false);
    EXPECT_FALSE(awake->GetComponent<AudioSource>()->isPlaying());
    awake->SetActive(true);
    // Showing the object again starts the sound again, not just the first time.
    EXPECT_TRUE(awake->GetComponent<AudioSource>()->isPlaying());
}

TEST_P(AudioSourceOn, LongMusicPlaysToItsEndAndRestarts) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("music.wav");
    s.Play();
    w.Run(3.0f);
    EXPECT_NEAR(s.time(), 3.0f, 0.02f);
    // Starting over has to work for a stream too, which by now has been read up to about 3 s. The
    // 4.9 s that follow stay just inside the new pass of 5 s.
    s.Play();
    EXPECT_NEAR(s.time(), 0.0f, 0.01f);
    w.Run(4.9f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 4.9f, 0.02f);
    w.Run(0.2f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(AudioSourceOn, LongMusicLoopsAcrossItsEndAndStops) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("music.wav");
    s.loop = true;
    s.Play();
    for (float at : {4.0f, 6.5f, 11.0f}) {
        // Run takes a duration, so the previous moment is subtracted: the steps are 4.0, 2.5 and
        // 4.5 s. In a clip of 5 s the moments 6.5 and 11.0 fall at 1.5 and 1.0.
        w.Run(at - (at == 4.0f ? 0.0f : at == 6.5f ? 4.0f : 6.5f));
        EXPECT_TRUE(s.isPlaying()) << at;
        EXPECT_NEAR(s.time(), std::fmod(at, 5.0f), 0.02f) << at;
    }
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    w.Run(0.5f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_P(AudioSourceOn, ALongFrameDoesNotStarveTheMusic) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("music.wav");
    s.Play();
    // One frame covering half the clip: the stream must supply 2.5 s of sound within a single
    // step. The second frame brings the total to 5.1 s, past the end.
    w.world.Frame(2.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 2.5f, 0.02f);
    w.world.Frame(2.6f);
    EXPECT_FALSE(s.isPlaying());
}

// While the world stands still, in the background or held behind a panel, a clip and a stream keep
// their places and still count as playing; they go on from there when the world steps again.
TEST_P(AudioSourceOn, SoundHoldsWhileTheWorldIsPausedAndGoesOnFromThere) {
    SoundWorld w(GetParam());
    AudioSource& effect = w.Source("half.wav");
    AudioSource& music = w.Source("music.wav");
    effect.Play();
    music.Play();
    w.Run(0.2f);
    // The lambdas below capture nothing, so they convert to plain function pointers and get the
    // world as an argument.
    struct Pause {
        const char* name;
        void (*begin)(World&);
        void (*end)(World&);
    };
    const Pause pauses[] = {
        {"background", [](World& world) { world.SetInBackground(true); }, [](World& world) { world.SetInBackground(false); }},
        {"held", [](World& world) { world.HoldPause(); }, [](World& world) { world.ReleasePause(); }},
    };
    // Counts the time really played, which pauses do not add to: 0.2 at first, then 0.25 and 0.3
    // after the single frame that follows each pause.
    float played = 0.2f;
    for (const Pause& p : pauses) {
        p.begin(w.world);  // between frames: the next frame is paused
        w.Run(1.0f);
        EXPECT_TRUE(effect.isPlaying()) << p.name;
        EXPECT_TRUE(music.isPlaying()) << p.name;
        EXPECT_NEAR(effect.time(), played, 0.02f) << p.name;
        EXPECT_NEAR(music.time(), played, 0.02f) << p.name;
        // Frames of any length while paused make no difference.
        w.world.Frame(2.0f);
        EXPECT_NEAR(music.time(), played, 0.02f) << p.name;
        p.end(w.world);
        w.Run(0.05f);
        played += 0.05f;
        EXPECT_NEAR(music.time(), played, 0.02f) << p.name;
    }
    // With 0.3 s played this runs 0.25 s more, to 0.55 s, which ends the effect but not the music.
    w.Run(0.5f - played + 0.05f);
    EXPECT_FALSE(effect.isPlaying()) << "the effect ends after its own half second of play";
    EXPECT_TRUE(music.isPlaying());
}

// The backend itself holds: a device asked to mix while paused mixes nothing.
TEST_P(AudioSourceOn, APausedBackendMixesNothingUntilResumed) {
    SoundWorld w(GetParam());
    AudioSource& s = w.Source("half.wav");
    s.Play();
    w.Run(0.1f);
    AudioBackend& backend = w.device.Backend();
    const float before = s.time();
    // From here the backend is driven directly, without World::Frame, so the test calls Observe
    // itself to bring the source up to date with its voice.
    backend.SetPaused(true);
    backend.Advance(0.3);
    s.Observe();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), before, 0.005f);
    backend.SetPaused(false);
    // Just these 0.2 s count, from 0.1 to 0.3 s; had the paused 0.3 s been mixed as well, the clip
    // would have passed its end at 0.5 s.
    backend.Advance(0.2);
    s.Observe();
    EXPECT_NEAR(s.time(), before + 0.2f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sound, AudioSourceOn, ::testing::Values(AudioOutput::Loopback, AudioOutput::Silent),
                         [](const ::testing::TestParamInfo<AudioOutput>& info) {
                             // Becomes the end of the test's name, as in
                             // Sound/AudioSourceOn.OpensWhatWasAsked/Loopback; googletest allows
                             // letters, digits and underscores here.
                             return info.param == AudioOutput::Loopback ? "Loopback" : "Silent";
                         });

TEST(Sound, ClipsReadTheirShapeAndRefuseWhatIsNoSound) {
    const SoundFolder files;
    const fs::path& dir = files.Path();
    auto mono = AudioClip::Open(dir / "quarter.wav", "quarter.wav");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->frequency(), 22050);
    // Samples are counted per channel: 0.25 s at 22050 Hz is 5512.5, cut to a whole number.
    EXPECT_EQ(mono->samples(), 5512);
    EXPECT_NEAR(mono->length(), 0.25f, 1e-3f);
    auto stereo = AudioClip::Open(dir / "half.wav", "half.wav");
    EXPECT_EQ(stereo->channels(), 2);
    // The decoded data holds a value for each channel: 0.5 s at 44100 Hz is 22050 frames, twice
    // that in stereo.
    EXPECT_EQ(stereo->Decode().size(), 2u * 22050u);
    EXPECT_NE(mono->Serial(), stereo->Serial());

    struct Bad {
        const char* file;
        const char* problem;
    };
    for (const Bad& bad : {Bad{"not_a_sound.wav", "expected an Ogg Vorbis or WAV sound"},
                           Bad{"missing.ogg", "cannot open the sound "}}) {
        try {
            AudioClip::Open(dir / bad.file, bad.file);
            FAIL() << bad.file;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, bad.file);
            // The expected text is a fragment, since the full message may carry more, such as a
            // path that differs between runs.
            EXPECT_NE(e.problem.find(bad.problem), std::string::npos) << e.what();
        }
    }
}

TEST(Sound, TheGamesOggClipsDecode) {
    auto clip = AudioClip::Open(fs::path(SWERVE_ASSETS_DIR) / "sounds/hit.ogg", "sounds/hit.ogg");
    ASSERT_GT(clip->samples(), 0);
    // As for the WAV clips, samples() counts per channel and Decode gives the values of both
    // channels together.
    EXPECT_EQ(clip->Decode().size(), static_cast<std::size_t>(clip->samples() * clip->channels()));
}

// Loading reads an Ogg Vorbis clip's first page only; what it reads, and the length asked for later,
// must be what the sound library finds in the whole file.
TEST(Sound, EveryOggClipOfTheGameHasTheShapeTheSoundLibraryReads) {
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SWERVE_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        ++clips;
        // libsndfile wants this structure zeroed before a file is opened for reading, and fills it
        // in.
        SF_INFO info{};
        SNDFILE* sound = sf_open(entry.path().c_str(), SFM_READ, &info);
        ASSERT_NE(sound, nullptr);
        sf_close(sound);
        auto clip = AudioClip::Open(entry.path(), entry.path().filename().string());
        EXPECT_EQ(clip->channels(), info.channels);
        EXPECT_EQ(clip->frequency(), info.samplerate);
        EXPECT_EQ(clip->samples(), info.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(info.frames) / static_cast<float>(info.samplerate));
    }
    // Without a lower bound the test would pass on a folder in which no Ogg clip was found.
    EXPECT_GE(clips, 5);
}

// The first page of an Ogg stream whose only packet is a Vorbis identification header.
std::string VorbisFirstPage(int channels, std::uint32_t rate) {
    // The lengths are given explicitly because zero bytes end a C string. The packet comes to 30
    // bytes: 7 + 4 + 1 + 4 + 12 + 1 + 1.
    std::string packet = std::string("\x01vorbis", 7) + std::string(4, '\0');  // version 0
    packet += static_cast<char>(channels);
    // Lowest byte first, as Vorbis stores it: 48000 is 0xBB80 and goes out as 80 BB 00 00.
    for (int i = 0; i < 4; ++i) packet += static_cast<char>((rate >> (8 * i)) & 0xff);
    packet += std::string(12, '\0');  // bit rates
    // Two exponents of two share the byte: the low half, 8, gives 256 and the high half, 11, gives
    // 2048.
    packet += static_cast<char>(0xb8);  // block sizes 256 and 2048
    packet += static_cast<char>(1);     // framing
    std::string page = "OggS";
    // The 2 is the flag for the first page of a stream; the zeros after it fill the position,
    // serial number, page number and checksum.
    page += std::string(1, '\0') + std::string(1, '\x02') + std::string(8 + 4 + 4 + 4, '\0');
    page += static_cast<char>(1);  // one segment
    // A segment's length is one byte, and a value under 255 also ends the packet, so this form
    // holds as long as the packet stays that short; it has 30 bytes.
    page += static_cast<char>(packet.size());
    return page + packet;
}

TEST(Sound, AnOggVorbisHeaderIsCheckedAtLoadingAndItsLengthReadWhenAskedFor) {
    testsupport::TempFolder folder{"swerve-ogg"};
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before Open reads it.
    std::ofstream(folder.File("surround.ogg"), std::ios::binary) << VorbisFirstPage(6, 48000);
    std::ofstream(folder.File("cut.ogg"), std::ios::binary) << VorbisFirstPage(1, 22050);
    try {
        AudioClip::Open(folder.File("surround.ogg"), "surround.ogg");
        ADD_FAILURE() << "six channels loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "surround.ogg");
        EXPECT_NE(e.problem.find("expected a mono or stereo sound, it has 6 channels"), std::string::npos) << e.what();
    }
    // A stream cut after its first page has the shape of a sound, but no length the library can read.
    auto cut = AudioClip::Open(folder.File("cut.ogg"), "cut.ogg");
    EXPECT_EQ(cut->channels(), 1);
    EXPECT_EQ(cut->frequency(), 22050);
    // Started after Open and before the first question about the length, because that question is
    // what causes the log line counted below.
    platform::LogCapture log;
    EXPECT_EQ(cut->samples(), 0);
    EXPECT_EQ(cut->length(), 0.0f);
    EXPECT_TRUE(cut->Decode().empty());
    const auto reported = std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
        return line.starts_with("Audio: cannot read cut.ogg: ");
    });
    EXPECT_EQ(reported, 1) << "the length is looked up once";
}

TEST(Sound, MixerGroupsReadTheirVolumeAndRefuseBadFiles) {
    const SoundFolder files;
    World world;
    Assets assets(world, files.Path());
    auto group = AudioMixerGroup::Parse(assets, R"({"name": "Music", "volume": 0.5})", "audio/music.json");
    EXPECT_EQ(group->name, "Music");
    EXPECT_FLOAT_EQ(group->volume, 0.5f);
    EXPECT_EQ(group->AssetPath(), "audio/music.json");
    struct Bad {
        const char* text;
        const char* path;
        const char* problem;
    };
    // The path "/" stands for the document as a whole, which is where a syntax error is reported.
    // The last case has two valid volumes: a repeated key is refused, not settled in favour of the
    // later value.
    for (const Bad& b : {Bad{"{", "/", "syntax error"}, Bad{R"({"volume": 2})", "/volume", "0..1"},
                         Bad{R"({"name": 3})", "/name", "a string"}, Bad{R"({"gain": 1})", "/gain", "unknown key"},
                         Bad{R"({"volume": 0.5, "volume": 1})", "/volume", "duplicate key \"volume\""}}) {
        try {
            AudioMixerGroup::Parse(assets, b.text, "audio/music.json");
            FAIL() << b.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.jsonPath, b.path) << e.what();
            EXPECT_NE(e.problem.find(b.problem), std::string::npos) << e.what();
        }
    }
}

TEST(Sound, DestroyingAPlayingSourceLeavesTheOthersPlaying) {
    // Destroying a playing source, then the world, leaves nothing behind (the sanitizers watch).
    SoundWorld w(AudioOutput::Loopback);
    AudioSource& s = w.Source("half.wav");
    s.loop = true;
    s.Play();
    GameObject& other = w.world.CreateObject("Other");
    // Both sources share one clip, so destroying the first must not take the sound data away from
    // the second.
    other.AddComponent<AudioSource>().clip = s.clip;
    other.GetComponent<AudioSource>()->Play();
    // The reference s must not be used from here on. The 0.1 s that follow are well within the
    // other source's half second, so it should still be playing without a loop.
    w.world.Destroy(s.gameObject());
    w.Run(0.1f);
    EXPECT_TRUE(other.GetComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace audio_source_test
