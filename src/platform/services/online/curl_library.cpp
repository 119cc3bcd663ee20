#include "platform/services/online/curl_library.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

template <typename Function>
bool FindFunction(void* handle, const char* symbol, Function& target, std::string& missing) {
    target = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (!target && missing.empty()) missing = symbol;
    return target != nullptr;
}

}  // namespace

std::string CurlLibrary::Resolve(void* handle) {
    std::string missing;
    FindFunction(handle, "curl_easy_init", easy_init, missing);
    FindFunction(handle, "curl_easy_cleanup", easy_cleanup, missing);
    FindFunction(handle, "curl_easy_setopt", easy_setopt, missing);
    FindFunction(handle, "curl_easy_getinfo", easy_getinfo, missing);
    FindFunction(handle, "curl_easy_strerror", easy_strerror, missing);
    FindFunction(handle, "curl_slist_append", slist_append, missing);
    FindFunction(handle, "curl_slist_free_all", slist_free_all, missing);
    FindFunction(handle, "curl_multi_init", multi_init, missing);
    FindFunction(handle, "curl_multi_cleanup", multi_cleanup, missing);
    FindFunction(handle, "curl_multi_add_handle", multi_add_handle, missing);
    FindFunction(handle, "curl_multi_remove_handle", multi_remove_handle, missing);
    FindFunction(handle, "curl_multi_perform", multi_perform, missing);
    FindFunction(handle, "curl_multi_info_read", multi_info_read, missing);
    FindFunction(handle, "curl_multi_poll", multi_poll, missing);
    FindFunction(handle, "curl_multi_wakeup", multi_wakeup, missing);
    return missing;
}

std::shared_ptr<const CurlLibrary> CurlLibrary::Load(const std::string& name, std::string& why) {
    // Every client of one library shares it; curl_global_init must not run twice at once, nor twice at all.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CurlLibrary>> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;

    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = error ? error : name + ": cannot be loaded";
        return nullptr;
    }
    std::shared_ptr<CurlLibrary> library(new CurlLibrary());
    decltype(&curl_global_init) globalInit = nullptr;
    std::string missing = library->Resolve(handle);
    FindFunction(handle, "curl_global_init", globalInit, missing);
    if (!missing.empty()) {
        why = name + " has no " + missing;
        dlclose(handle);
        return nullptr;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = name + " does not initialise";
        return nullptr;  // left loaded: a half-initialised curl must not be unmapped under its TLS library
    }
    loaded.emplace(name, library);
    return library;
}

}  // namespace platform
