#pragma once

#include "platform/services/game_services_front.hpp"
#include "platform/services/services_database.hpp"
#include "platform/services/services_settings.hpp"
#include "platform/services/sqlite_services_backend.hpp"

#include <filesystem>

namespace platform {

// A game-services platform that does the whole job on one device: the front over the SQLite backend
// (SqliteServicesBackend), with its own leaderboard and achievements screens. Every completion comes
// after the configured latency of unscaled game time, in the Input phase of a frame, so headless runs
// with a fixed frame time see them at the same frame every time. While the game is offline the platform
// cannot be reached: sign-in cannot be asked for at all, and requests complete with failures.
class LocalGameServices : public GameServicesFront {
public:
    // An empty file keeps everything in memory.
    LocalGameServices(World& world, ServicesSettings settings, const std::filesystem::path& file);

    ServicesDatabase& Database() { return local.Database(); }

private:
    SqliteServicesBackend& local;
};

}  // namespace platform
