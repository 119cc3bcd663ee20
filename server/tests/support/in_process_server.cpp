/*
 * Brings up the API in order: migrations, connection pool, HTTP server, then the thread that
 * serves it.
 */
#include "support/in_process_server.hpp"

#include "migrations.hpp"

#include <stdexcept>

namespace server_test {

InProcessServer::InProcessServer(server::ServerConfig config) : config(std::move(config)) {
    {
        // `config` alone would name the parameter, already moved from.
        pqxx::connection migrating(this->config.databaseUrl);
        server::Migrations::Apply(migrating, server::Migrations::BuiltIn());
    }
    pool = std::make_unique<server::ConnectionPool>(this->config.databaseUrl, this->config.Connections());
    api = std::make_unique<server::HttpApi>(this->config, *pool, log);
    // Binding before the thread starts lets a failure reach the caller as an exception.
    if (!api->Bind()) throw std::runtime_error("cannot bind a loopback port");
    serving = std::thread([this] { api->Run(); });
}

InProcessServer::~InProcessServer() {
    // Stop has to come first: join waits for Run to return.
    api->Stop();
    serving.join();
}

server::ServerConfig InProcessServer::TestConfig() {
    server::ServerConfig config;
    // Port 0 lets the system choose a free one.
    config.port = 0;
    config.threads = 4;
    config.scoreCeiling = 1'000'000;
    config.pointsPerSecond = 100;
    config.ratePerSecond = 1000;
    config.rateBurst = 1000;
    config.achievements = {{"first_flight", 1}, {"survivor", 100}};
    return config;
}

}  // namespace server_test
