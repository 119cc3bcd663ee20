#include "platform/sdl/gl_driver_warm_up.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace gl_driver_warm_up_test {
namespace {

// Sets variables for a test and puts back what was there before.
class Environment {
public:
    ~Environment() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    // Empty: unset.
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Only a window that goes to X and may draw with OpenGL is worth loading the driver for.
TEST(GlDriverWarmUp, IsWorthwhileOnlyForAWindowOnXThatMayDrawWithOpenGl) {
    struct Case {
        const char* name;
        bool headless;
        const char* renderer;
        const char* display;
        const char* videoDriver;
        const char* renderDriver;
        bool worthwhile;
    };
    const Case cases[] = {
        {"a window on X", false, "", ":0", "", "", true},
        {"X named", false, "", ":0", "x11", "", true},
        {"OpenGL named", false, "", ":0", "", "opengl", true},
        {"OpenGL ES named", false, "opengles2", ":0", "", "", true},
        {"headless", true, "", ":0", "", "", false},
        {"the software renderer", false, "software", ":0", "", "", false},
        {"software named", false, "", ":0", "", "software", false},
        {"no X display", false, "", "", "", "", false},
        {"Wayland named", false, "", ":0", "wayland", "", false},
        {"offscreen named", false, "", ":0", "offscreen", "", false},
    };
    for (const Case& c : cases) {
        Environment environment;
        environment.Set("DISPLAY", c.display);
        environment.Set("SDL_VIDEODRIVER", c.videoDriver);
        environment.Set("SDL_RENDER_DRIVER", c.renderDriver);
        DisplayOptions options;
        options.headless = c.headless;
        options.renderer = c.renderer;
        EXPECT_EQ(GlDriverWarmUp::Worthwhile(options), c.worthwhile) << c.name;
    }
}

// Without a display to ask, the warm-up ends at once, having loaded nothing.
TEST(GlDriverWarmUp, EndsWithoutADisplay) {
    Environment environment;
    environment.Set("DISPLAY", "");
    GlDriverWarmUp warmUp;
    EXPECT_FALSE(warmUp.Loaded());
}

}  // namespace
}  // namespace gl_driver_warm_up_test
}  // namespace platform
