/*
 * Creates the SQLite backend, gives the front ownership of it, and keeps a typed reference to that
 * same object.
 */
#include "platform/services/local_game_services.hpp"

#include <memory>

namespace platform {

LocalGameServices::LocalGameServices(World& world, ServicesSettings settings, const std::filesystem::path& file)
    : GameServicesFront(world, std::move(settings), std::make_unique<SqliteServicesBackend>(file)),
      local(static_cast<SqliteServicesBackend&>(Backend())) {}

}  // namespace platform
