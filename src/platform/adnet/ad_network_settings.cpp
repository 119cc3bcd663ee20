#include "platform/adnet/ad_network_settings.hpp"

#include "platform/data/known_keys.hpp"
#include "platform/data/load_error.hpp"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr const char* kAt = "/adNetwork";

double Seconds(const Json& object, const std::string& file, const char* key, double fallback) {
    if (!object.contains(key)) return fallback;
    const Json& ms = object[key];
    if (!ms.is_number() || ms.get<double>() < 0 || ms.get<double>() > 600000)
        throw LoadError(file, std::string(kAt) + "/" + key, "expected milliseconds from 0 to 600000");
    return ms.get<double>() / 1000.0;
}

std::string Text(const Json& value, const std::string& file, const std::string& at) {
    if (!value.is_string()) throw LoadError(file, at, "expected a string");
    return value.get<std::string>();
}

}  // namespace

AdNetworkSettings AdNetworkSettings::FromJson(const Json& adNetwork, const std::string& file) {
    AdNetworkSettings settings;
    if (adNetwork.is_null()) return settings;
    if (!adNetwork.is_object()) throw LoadError(file, kAt, "expected an object");
    const std::initializer_list<const char*> keys = {"loadDelayMs", "closeButtonDelayMs", "videoLengthMs",
                                                     "bannerPicture", "pictures", "closeButtonPicture"};
    for (auto& [key, value] : adNetwork.items())
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw LoadError(file, std::string(kAt) + "/" + key, UnknownKey(key, "the ad network", KeyList(keys)));
    settings.loadDelay = Seconds(adNetwork, file, "loadDelayMs", settings.loadDelay);
    settings.closeButtonDelay = Seconds(adNetwork, file, "closeButtonDelayMs", settings.closeButtonDelay);
    settings.videoLength = Seconds(adNetwork, file, "videoLengthMs", settings.videoLength);
    if (adNetwork.contains("bannerPicture"))
        settings.bannerPicture = Text(adNetwork["bannerPicture"], file, std::string(kAt) + "/bannerPicture");
    if (adNetwork.contains("closeButtonPicture"))
        settings.closeButtonPicture =
            Text(adNetwork["closeButtonPicture"], file, std::string(kAt) + "/closeButtonPicture");
    if (adNetwork.contains("pictures")) {
        const Json& list = adNetwork["pictures"];
        const std::string at = std::string(kAt) + "/pictures";
        if (!list.is_array()) throw LoadError(file, at, "expected a list of picture paths");
        for (std::size_t i = 0; i < list.size(); ++i)
            settings.pictures.push_back(Text(list[i], file, at + "/" + std::to_string(i)));
    }
    return settings;
}

}  // namespace platform
