#pragma once

#include "platform/services/game_services_front.hpp"
#include "platform/services/online/http_services_backend.hpp"
#include "platform/services/services_settings.hpp"

#include <string>

namespace platform {

// The game-services platform of an online server that many players share: the front over the HTTP
// backend (HttpServicesBackend), every completion delivered on the main thread in the Input phase of a
// frame, never inside the call that asked for it.
class HttpGameServices : public GameServicesFront {
public:
    using Options = HttpServicesBackend::Options;
    static constexpr double kProbeInterval = HttpServicesBackend::kProbeInterval;
    static constexpr int kShownRows = HttpServicesBackend::kShownRows;
    static constexpr const char* kCodeKeys = HttpServicesBackend::kCodeKeys;
    static constexpr std::size_t kCodeLength = HttpServicesBackend::kCodeLength;

    HttpGameServices(World& world, ServicesSettings settings, Options options);

    // Asks the server for a code that signs another device in to this account, and shows it on a sheet.
    void ShowTransferCode() { online.ShowTransferCode(); }
    // The signed-in account's id on the server, or empty.
    std::string PlayerId() const { return online.PlayerId(); }
    static bool IsValidId(const std::string& id) { return HttpServicesBackend::IsValidId(id); }

private:
    HttpServicesBackend& online;
};

}  // namespace platform
