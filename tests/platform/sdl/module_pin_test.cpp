#include "platform/sdl/module_pin.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace module_pin_test {
using namespace platform;

namespace {

// A C library stub that nothing in the tests links, so that it is loaded here for the first time.
constexpr const char* kModule = "libBrokenLocale.so.1";

bool IsLoaded(const char* name) {
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(ModulePin, KeepsAModuleLoadedAfterItsLastCloseOnlyWhenItWasLoadedWhilePinning) {
    ASSERT_FALSE(IsLoaded(kModule)) << "pick a module the test binary does not load by itself";

    // Loaded before the pin is made: the pin leaves it alone, so closing it unloads it.
    void* early = dlopen(kModule, RTLD_LAZY);
    ASSERT_NE(early, nullptr) << dlerror();
    ModulePin unrelated;
    EXPECT_EQ(unrelated.PinNewModules(), 0);
    dlclose(early);
    EXPECT_FALSE(IsLoaded(kModule));

    // Loaded while the pin is alive: it stays after the last close.
    ModulePin pin;
    void* late = dlopen(kModule, RTLD_LAZY);
    ASSERT_NE(late, nullptr) << dlerror();
    EXPECT_GE(pin.PinNewModules(), 1);
    dlclose(late);
    EXPECT_TRUE(IsLoaded(kModule));
}

}  // namespace
}  // namespace module_pin_test
