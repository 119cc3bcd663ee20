#include "platform/sdl/module_pin.hpp"

#include <dlfcn.h>
#if !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

namespace platform {

namespace {
std::set<std::string> LoadedModules() {
    std::set<std::string> names;
#if defined(__EMSCRIPTEN__)
    // A page's program is one module, linked whole.
    return names;
#else
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The executable and the vDSO have no path, and neither is ever unloaded.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
#endif
}
}  // namespace

ModulePin::ModulePin() : loadedBefore(LoadedModules()) {}

int ModulePin::PinNewModules() const {
    int pinned = 0;
    for (const std::string& name : LoadedModules()) {
        if (loadedBefore.count(name)) continue;
        // RTLD_NOLOAD only finds an object already mapped; RTLD_NODELETE marks it never to be
        // unmapped. The handle is not closed on purpose.
        if (dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) ++pinned;
    }
    return pinned;
}

}  // namespace platform
