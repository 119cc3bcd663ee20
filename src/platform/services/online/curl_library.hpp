#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary;

// libcurl, loaded when the online platform is first chosen rather than linked: a game that plays on the
// device's own platform never maps it and the forty libraries it brings. Only the calls HttpClient makes
// are looked up. A library once loaded stays loaded for the rest of the process (curl's global state and
// its TLS libraries do not survive being unloaded), and its global initialisation runs once.
class CurlLibrary {
public:
    // The library of that file name (searched as the dynamic loader searches), or nothing, with the
    // reason in `why`: no such file, or a library without one of the calls.
    static std::shared_ptr<const CurlLibrary> Load(const std::string& name, std::string& why);

    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;

private:
    CurlLibrary() = default;
    // Looks every call up in the opened library, which keeps the first one missing as its problem.
    void Resolve(DynamicLibrary& library);
};

}  // namespace platform
