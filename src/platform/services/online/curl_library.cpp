/*
 * Opens libcurl at run time and fills a table of function pointers that clients naming the same
 * library share. Load holds one lock from the lookup to the insertion, so two threads cannot both
 * initialise the library. A table enters the map once its calls are resolved and curl is
 * initialised; after a failure the next Load tries again.
 */
#include "platform/services/online/curl_library.hpp"

#include "platform/core/dynamic_library.hpp"

#include <map>
#include <mutex>

namespace platform {

void CurlLibrary::Resolve(DynamicLibrary& library) {
    library.Find("curl_easy_init", easy_init);
    library.Find("curl_easy_cleanup", easy_cleanup);
    library.Find("curl_easy_setopt", easy_setopt);
    library.Find("curl_easy_getinfo", easy_getinfo);
    library.Find("curl_easy_strerror", easy_strerror);
    library.Find("curl_slist_append", slist_append);
    library.Find("curl_slist_free_all", slist_free_all);
    library.Find("curl_multi_init", multi_init);
    library.Find("curl_multi_cleanup", multi_cleanup);
    library.Find("curl_multi_add_handle", multi_add_handle);
    library.Find("curl_multi_remove_handle", multi_remove_handle);
    library.Find("curl_multi_perform", multi_perform);
    library.Find("curl_multi_info_read", multi_info_read);
    library.Find("curl_multi_poll", multi_poll);
    library.Find("curl_multi_wakeup", multi_wakeup);
}

std::shared_ptr<const CurlLibrary> CurlLibrary::Load(const std::string& name, std::string& why) {
    // Every client of one library shares it; curl_global_init must not run twice at once, nor twice at all.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CurlLibrary>> loaded;
    std::lock_guard lock(mutex);
    if (auto found = loaded.find(name); found != loaded.end()) return found->second;

    DynamicLibrary file(name);
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<CurlLibrary> library(new CurlLibrary());
    decltype(&curl_global_init) globalInit = nullptr;
    library->Resolve(file);
    file.Find("curl_global_init", globalInit);
    // One check covers the lookups above, because the library object remembers a missing call. It
    // must come before globalInit is used, which may still be null.
    if (!file.Problem().empty()) {
        why = file.Problem();
        file.Close();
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
