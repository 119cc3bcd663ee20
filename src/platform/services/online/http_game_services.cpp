#include "platform/services/online/http_game_services.hpp"

#include <memory>

namespace platform {

// The backend reads the request limits from the same settings the front keeps.
HttpGameServices::HttpGameServices(World& world, ServicesSettings settings, Options options)
    : GameServicesFront(world, settings, std::make_unique<HttpServicesBackend>(settings, std::move(options))),
      online(static_cast<HttpServicesBackend&>(Backend())) {}

}  // namespace platform
