#pragma once

#include "accounts.hpp"
#include "achievements.hpp"
#include "connection_pool.hpp"
#include "leaderboard.hpp"
#include "protocol/route.hpp"
#include "rate_limiter.hpp"
#include "request_log.hpp"
#include "saved_games.hpp"
#include "server_config.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace server {

// The JSON API and the leaderboard page over one connection pool. Every handler checks its input before
// it touches the database and runs its writes in one transaction, so a refused request stores nothing.
class HttpApi {
public:
    static constexpr std::size_t kMaxBodyBytes = 128 * 1024;

    HttpApi(const ServerConfig& config, ConnectionPool& pool, RequestLog& log);

    // Binds the configured address; false when it cannot. Port() tells the port (useful with port 0).
    bool Bind();
    int Port() const { return port; }
    // Serves until Stop(), from any thread.
    void Run();
    void Stop();

private:
    using Handler = std::function<nlohmann::json(const httplib::Request&, httplib::Response&)>;
    // For answers written as JSON text directly, where building a JSON value first costs too much.
    using TextHandler = std::function<std::string(const httplib::Request&, httplib::Response&)>;

    void Routes();
    void Route(const protocol::Route& route, Handler handler);
    void TextRoute(const protocol::Route& route, TextHandler handler);
    void Respond(const httplib::Request& request, httplib::Response& response, const TextHandler& handler);
    // The caller's account from the bearer token, after the token's rate limit; ApiError 401 or 429.
    Player SignedIn(const httplib::Request& request);
    void Limit(const std::string& key);

    const ServerConfig& config;
    ConnectionPool& pool;
    RequestLog& log;
    Accounts accounts;
    Leaderboard leaderboard;
    Achievements achievements;
    SavedGames savedGames;
    RateLimiter rateLimiter;
    httplib::Server http;
    int port = 0;
};

}  // namespace server
