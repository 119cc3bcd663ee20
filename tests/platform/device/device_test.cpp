/*
 * Checks how Device picks its language, rumbles and records a request to quit. The language comes
 * from an override if one is given, otherwise from the backend's preferred locales, and English is
 * the answer when neither matches. The parameterised cases run the SDL backend against a changed
 * LANG, while the others use no backend or a recording one. LogCapture is created before the calls
 * under test, so that the number of lines they write can be checked.
 */
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/device/device_backend.hpp"
#include "platform/sdl/sdl_device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace device_test {
using namespace platform;

namespace {

// Sets LANG (and clears LANGUAGE) for one test, then puts back what the test entry point chose.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const char* lang) {
        // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
        // If LANG was not set, saved keeps its initial en_US.UTF-8.
        if (const char* old = std::getenv("LANG")) saved = old;
        setenv("LANG", lang, 1);
        unsetenv("LANGUAGE");
    }
    ~LocaleEnvironment() { setenv("LANG", saved.c_str(), 1); }

private:
    std::string saved = "en_US.UTF-8";
};

struct LanguageCase {
    const char* lang;       // the system's LANG
    const char* override_;  // --lang, or empty
    Language expected;
};

class SystemLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguage, MatchesTheLanguageCodeAndFallsBackToEnglish) {
    const LanguageCase& c = GetParam();
    // Declared before the world, so LANG holds the case's value while the backend is built and
    // asked, and is put back only after the world is gone.
    LocaleEnvironment env(c.lang);
    World world;
    Device& device = world.AddService<Device>(world, std::make_unique<SdlDevice>());
    device.SetLanguageOverride(c.override_);
    EXPECT_EQ(device.SystemLanguage(), c.expected) << "LANG=" << c.lang << " --lang " << c.override_;
}

INSTANTIATE_TEST_SUITE_P(
    Device, SystemLanguage,
    ::testing::Values(LanguageCase{"pt_BR.UTF-8", "", Language::Portuguese}, LanguageCase{"pt_PT@euro", "", Language::Portuguese},
                    LanguageCase{"pt", "", Language::Portuguese}, LanguageCase{"en_US", "", Language::English},
                    LanguageCase{"fr_FR.UTF-8", "", Language::English}, LanguageCase{"C", "", Language::English},
                    LanguageCase{"POSIX", "", Language::English}, LanguageCase{"", "", Language::English},
                    LanguageCase{"en_US.UTF-8", "pt-BR", Language::Portuguese},
                    LanguageCase{"pt_BR.UTF-8", "en", Language::English},
                    LanguageCase{"C", "PT", Language::Portuguese}));

TEST(Device, MatchLanguageLooksAtTheCodeAlone) {
    for (const char* pt : {"pt", "PT-br", "pt_BR.UTF-8", "pt@euro", "pt-PT"})
        EXPECT_EQ(MatchLanguage(pt), Language::Portuguese) << pt;
    // "ptx" and "p" show that the code must be exactly "pt", not just share its beginning; "es_PT"
    // and "br" show that a region does not count.
    for (const char* en : {"en", "en_US", "C", "POSIX", "", "ptx", "p", "es_PT", "br"})
        EXPECT_EQ(MatchLanguage(en), Language::English) << en;
}

// An override the game has no texts in falls back to English and says so, once, naming the tag.
TEST(Device, AnOverrideWithoutTextsFallsBackToEnglishWithAWarning) {
    struct Case {
        const char* tag;
        bool warned;
    };
    // An empty tag means no override, so it gives no warning, and neither does a known code in
    // capitals.
    for (const Case c : {Case{"xx-YY", true}, Case{"fr", true}, Case{"ptx", true}, Case{"pt-BR", false}, Case{"EN", false}, Case{"", false}}) {
        SCOPED_TRACE(c.tag);
        World world;
        Device& device = world.GetOrAddService<Device>();
        platform::LogCapture log;
        device.SetLanguageOverride(c.tag);
        EXPECT_EQ(log.Count("Device: there are no texts in the language \"" + std::string(c.tag) + "\"; English is used"), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(device.SystemLanguage(), Language::English);
        }
    }
}

TEST(Device, WithoutABackendTheLanguageIsEnglishUnlessOverridden) {
    World world;
    Device& device = world.GetOrAddService<Device>();
    EXPECT_EQ(device.SystemLanguage(), Language::English);
    device.SetLanguageOverride("pt_BR");
    EXPECT_EQ(device.SystemLanguage(), Language::Portuguese);
}

class RecordingBackend : public DeviceBackend {
public:
    // The device owns the backend, so the test watches through a reference to its own variable
    // instead of keeping the backend.
    explicit RecordingBackend(bool hasController, float& rumbled) : hasController(hasController), rumbled(rumbled) {}
    std::vector<std::string> PreferredLocales() override { return {"pt_BR", "en"}; }
    bool Rumble(float seconds) override {
        // Left untouched without a controller, so the test's initial 0 shows that nothing rumbled.
        if (hasController) rumbled = seconds;
        return hasController;
    }

private:
    bool hasController;
    float& rumbled;
};

// Without a controller every hit would log the same line again: it is written once per device.
TEST(Device, VibrateRumblesAControllerOrLogsOnceAndQuitIsAFlag) {
    for (bool controller : {true, false}) {
        World world;
        float rumbled = 0;
        Device& device = world.AddService<Device>(world, std::make_unique<RecordingBackend>(controller, rumbled));
        LogCapture log;
        for (int hit = 0; hit < 3; ++hit) device.Vibrate();
        EXPECT_EQ(rumbled, controller ? Device::kVibrateSeconds : 0.0f);
        EXPECT_EQ(log.Count("Device: vibrate (no controller to rumble)"), controller ? 0 : 1);
        // The total is taken before Quit, which writes a line of its own.
        EXPECT_EQ(log.Lines().size(), controller ? 0u : 1u);
        // Follows from the recording backend's first locale, pt_BR.
        EXPECT_EQ(device.SystemLanguage(), Language::Portuguese);
        EXPECT_FALSE(device.QuitRequested());
        device.Quit();
        // The repeated call must neither clear the flag nor log a second line.
        device.Quit();
        EXPECT_TRUE(device.QuitRequested());
        EXPECT_EQ(log.Count("Device: quit requested"), 1);
    }
}

}  // namespace
}  // namespace device_test
