/*
 * Wraps dlopen and dlsym, turning failures into one kept message instead of an exception.
 */
#include "platform/core/dynamic_library.hpp"

#include <dlfcn.h>

namespace platform {

DynamicLibrary::DynamicLibrary(const std::string& fileName) : fileName(fileName) {
    // RTLD_NOW makes unresolved functions fail here rather than at their first call.
    handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) return;
    const char* error = dlerror();
    problem = error ? error : fileName + ": cannot be loaded";
}

void* DynamicLibrary::Lookup(const char* symbol) {
    void* found = handle ? dlsym(handle, symbol) : nullptr;
    // An earlier problem, such as the failed opening, is not overwritten.
    if (!found && problem.empty()) problem = fileName + " has no " + symbol;
    return found;
}

void DynamicLibrary::Close() {
    if (handle) dlclose(handle);
    handle = nullptr;
}

}  // namespace platform
