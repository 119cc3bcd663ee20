#pragma once

#include "connection_pool.hpp"
#include "http_api.hpp"
#include "request_log.hpp"
#include "server_config.hpp"

#include <memory>
#include <sstream>
#include <thread>

namespace server_test {

// The API served from a thread of the test program on a free port, over a database of its own with the
// migrations applied; its log goes to a string.
class InProcessServer {
public:
    explicit InProcessServer(server::ServerConfig config);
    ~InProcessServer();
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    int Port() const { return api->Port(); }
    const server::ServerConfig& Config() const { return config; }

    // Achievements and limits the API tests rely on; the database URL is filled in by the caller.
    static server::ServerConfig TestConfig();

private:
    server::ServerConfig config;
    std::ostringstream logText;
    server::RequestLog log{logText};
    std::unique_ptr<server::ConnectionPool> pool;
    std::unique_ptr<server::HttpApi> api;
    std::thread serving;
};

}  // namespace server_test
