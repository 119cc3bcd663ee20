#include "http_api.hpp"

#include "play_files.hpp"

#include "api_error.hpp"
#include "protocol/base64.hpp"
#include "protocol/conflict_strategy.hpp"
#include "protocol/fields.hpp"
#include "protocol/route.hpp"
#include "request_input.hpp"
#include "secure_token.hpp"
#include "web_page.hpp"

#include <limits>

namespace server {

using protocol::Base64;
namespace fields = protocol::fields;
namespace routes = protocol::routes;

namespace {

using nlohmann::json;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t kMaxDisplayName = 32;
constexpr std::size_t kMaxDescription = 1024;

json ErrorBody(const std::string& message) { return {{fields::kError, message}}; }

std::string Dump(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

// {"entries": [...]} written straight into one string: top reads are the busiest answer, and a JSON
// value of a hundred objects costs more to build and free than the database did to read.
std::string EntriesText(const std::vector<Leaderboard::Entry>& entries) {
    static const std::string open = "{" + Dump(fields::kEntries) + ":[", rank = "{" + Dump(fields::kRank) + ":",
                             player = "," + Dump(fields::kPlayerId) + ":", name = "," + Dump(fields::kDisplayName) + ":",
                             score = "," + Dump(fields::kScore) + ":";
    std::string text = open;
    text.reserve(entries.size() * 110 + 16);
    for (const auto& e : entries) {
        if (text.back() != '[') text += ',';
        text += rank + std::to_string(e.rank) + player + Dump(e.playerId) + name + Dump(e.displayName) + score +
                std::to_string(e.score) + '}';
    }
    return text + "]}";
}

json AchievementJson(const Achievements::State& state) { return {{fields::kUnlocked, state.unlocked}, {fields::kSteps, state.steps}}; }

json HandleJson(const SavedGames::Handle& handle) {
    return {{fields::kName, handle.name}, {fields::kVersion, handle.version}, {fields::kDescription, handle.description}};
}

// Messages for the statuses the HTTP layer answers by itself, before any handler runs.
std::string StatusMessage(const httplib::Request& request, int status) {
    switch (status) {
        case 404: return "no such endpoint: " + request.method + " " + request.path;
        case 413: return "the body is over " + std::to_string(HttpApi::kMaxBodyBytes / 1024) + " KiB";
        case 400: return "the request is not well-formed HTTP";
        default: return "the request failed with status " + std::to_string(status);
    }
}

}  // namespace

HttpApi::HttpApi(const ServerConfig& config, ConnectionPool& pool, RequestLog& log)
    : config(config),
      pool(pool),
      log(log),
      accounts(pool, config.transferCodeSeconds),
      leaderboard(pool, {config.scoreCeiling, config.pointsPerSecond, config.scoreWriters, config.topCacheMillis}),
      achievements(pool, config.achievements),
      savedGames(pool),
      rateLimiter(config.ratePerSecond, config.rateBurst) {
    pool.Prepare("health", "SELECT 1");
    const int threads = config.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_keep_alive_max_count(10000);
    http.set_tcp_nodelay(true);  // headers and body go out as two writes; no waiting on a delayed ACK between them
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (response.body.empty()) response.set_content(Dump(ErrorBody(StatusMessage(request, response.status))), "application/json");
    });
    // Method, path and status only: headers (the token), bodies (transfer codes) and queries stay out.
    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        this->log.Request(request.method, request.path, response.status);
    });
    Routes();
}

bool HttpApi::Bind() {
    if (config.port == 0) {
        port = http.bind_to_any_port(config.listenAddress);
        return port > 0;
    }
    port = config.port;
    return http.bind_to_port(config.listenAddress, config.port);
}

void HttpApi::Run() { http.listen_after_bind(); }

void HttpApi::Stop() { http.stop(); }

void HttpApi::Limit(const std::string& key) {
    if (const auto wait = rateLimiter.Take(key))
        throw ApiError(429, "too many requests: try again in " + std::to_string(*wait) + " s", *wait);
}

Player HttpApi::SignedIn(const httplib::Request& request) {
    static const std::string kScheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    if (header.empty()) throw ApiError(401, "this call needs an Authorization: Bearer <token> header");
    if (header.compare(0, kScheme.size(), kScheme) != 0) throw ApiError(401, "the Authorization header must be Bearer <token>");
    const std::string token = header.substr(kScheme.size());
    // The bucket is the token's hash, so that neither the limiter nor anything it keeps holds the token.
    Limit("token:" + SecureToken::Sha256Hex(token));
    std::optional<Player> player = accounts.Authenticate(token);
    if (!player) throw ApiError(401, "the token is not valid: create an account or redeem a transfer code");
    return *player;
}

void HttpApi::Respond(const httplib::Request& request, httplib::Response& response, const TextHandler& handler) {
    try {
        response.status = 200;
        const std::string body = handler(request, response);
        response.set_content(body, "application/json");
    } catch (const ApiError& e) {
        response.status = e.Status();
        if (e.RetryAfterSeconds()) response.set_header("Retry-After", std::to_string(*e.RetryAfterSeconds()));
        response.set_content(Dump(ErrorBody(e.what())), "application/json");
    } catch (const pqxx::broken_connection& e) {
        log.Line(std::string("database unreachable: ") + e.what());
        response.status = 503;
        response.set_content(Dump(ErrorBody("the database is unreachable; try again later")), "application/json");
    } catch (const std::exception& e) {
        log.Line(std::string("internal error on ") + request.method + " " + request.path + ": " + e.what());
        response.status = 500;
        response.set_content(Dump(ErrorBody("internal error; the server's log has the details")), "application/json");
    }
}

void HttpApi::Route(const protocol::Route& route, Handler handler) {
    TextRoute(route, [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        return Dump(handler(request, response));
    });
}

void HttpApi::TextRoute(const protocol::Route& route, TextHandler handler) {
    auto serve = [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        Respond(request, response, handler);
    };
    if (std::string(route.method) == "GET")
        http.Get(route.Pattern(), serve);
    else
        http.Post(route.Pattern(), serve);
}

void HttpApi::Routes() {
    Route(routes::kCreateAccount, [this](const httplib::Request& request, httplib::Response& response) {
        Limit("address:" + request.remote_addr);
        const json body = RequestInput::Object(request.body);
        std::string name = RequestInput::Text(body, fields::kDisplayName, kMaxDisplayName, std::string());
        if (body.contains(fields::kDisplayName) && name.empty()) throw ApiError(400, "\"displayName\" must be 1-32 characters");
        // A name of spaces alone shows as a blank row on every leaderboard.
        if (!name.empty() && name.find_first_not_of(' ') == std::string::npos)
            throw ApiError(400, "\"displayName\" must have a character that is not a space");
        const Accounts::SignedIn created = accounts.Create(name);
        response.status = 201;
        return json{{fields::kPlayerId, created.player.id}, {fields::kToken, created.token}, {fields::kDisplayName, created.player.displayName}};
    });
    Route(routes::kMe, [this](const httplib::Request& request, httplib::Response&) {
        const Player player = SignedIn(request);
        return json{{fields::kPlayerId, player.id}, {fields::kDisplayName, player.displayName}};
    });
    Route(routes::kCreateTransferCode, [this](const httplib::Request& request, httplib::Response& response) {
        const Player player = SignedIn(request);
        response.status = 201;
        return json{{fields::kCode, accounts.CreateTransferCode(player.id)}, {fields::kExpiresInSeconds, accounts.TransferCodeSeconds()}};
    });
    Route(routes::kRedeemTransferCode, [this](const httplib::Request& request, httplib::Response&) {
        Limit("address:" + request.remote_addr);  // slows guessing as much as it slows anything
        const json body = RequestInput::Object(request.body);
        const std::optional<Accounts::SignedIn> redeemed = accounts.Redeem(RequestInput::Text(body, fields::kCode, 16));
        if (!redeemed) throw ApiError(404, "no such transfer code, or it expired or was used already");
        return json{{fields::kPlayerId, redeemed->player.id}, {fields::kToken, redeemed->token}, {fields::kDisplayName, redeemed->player.displayName}};
    });

    Route(routes::kReportScore, [this](const httplib::Request& request, httplib::Response&) {
        const std::string board = RequestInput::Id(request.matches[1], "leaderboard id");
        const Player player = SignedIn(request);
        const std::int64_t score = RequestInput::Integer(RequestInput::Object(request.body), fields::kScore, 0, kInt64Max);
        const Leaderboard::Reported reported = leaderboard.Report(board, player.id, score);
        return json{{fields::kBest, reported.best}};
    });
    TextRoute(routes::kTopScores, [this](const httplib::Request& request, httplib::Response&) {
        const std::string board = RequestInput::Id(request.matches[1], "leaderboard id");
        const int limit = RequestInput::QueryInteger(request.get_param_value(fields::kLimit), request.has_param(fields::kLimit), fields::kLimit, 1, 100, 100);
        return EntriesText(leaderboard.Top(board, limit));
    });
    TextRoute(routes::kScoresAround, [this](const httplib::Request& request, httplib::Response&) {
        const std::string board = RequestInput::Id(request.matches[1], "leaderboard id");
        const int span = RequestInput::QueryInteger(request.get_param_value(fields::kSpan), request.has_param(fields::kSpan), fields::kSpan, 0, 25, 5);
        const Player player = SignedIn(request);
        return EntriesText(leaderboard.Around(board, player.id, span));
    });

    Route(routes::kUnlockAchievement, [this](const httplib::Request& request, httplib::Response&) {
        const std::string id = RequestInput::Id(request.matches[1], "achievement id");
        const Player player = SignedIn(request);
        return AchievementJson(achievements.Unlock(player.id, id));
    });
    Route(routes::kIncrementAchievement, [this](const httplib::Request& request, httplib::Response&) {
        const std::string id = RequestInput::Id(request.matches[1], "achievement id");
        const Player player = SignedIn(request);
        const std::int64_t steps =
            RequestInput::Integer(RequestInput::Object(request.body), fields::kSteps, 1, std::numeric_limits<std::int32_t>::max());
        return AchievementJson(achievements.Increment(player.id, id, steps));
    });
    Route(routes::kAchievements, [this](const httplib::Request& request, httplib::Response&) {
        const Player player = SignedIn(request);
        json list = json::array();
        for (const auto& state : achievements.List(player.id)) {
            json entry = AchievementJson(state);
            entry[fields::kId] = state.id;
            list.push_back(entry);
        }
        return json{{fields::kAchievements, list}};
    });

    Route(routes::kOpenSave, [this](const httplib::Request& request, httplib::Response&) {
        const std::string name = RequestInput::Id(request.matches[1], "saved game name");
        const Player player = SignedIn(request);
        const std::string strategyName = RequestInput::Text(RequestInput::Object(request.body), fields::kStrategy, 64);
        const std::optional<ConflictStrategy> strategy = protocol::ConflictStrategyNamed(strategyName);
        if (!strategy) throw ApiError(400, "\"strategy\" must be one of " + protocol::ConflictStrategyList());
        return HandleJson(savedGames.Open(player.id, name, *strategy));
    });
    Route(routes::kReadSaveVersion, [this](const httplib::Request& request, httplib::Response&) {
        const std::string name = RequestInput::Id(request.matches[1], "saved game name");
        const std::int64_t version = RequestInput::PathNumber(request.matches[2], fields::kVersion);
        const Player player = SignedIn(request);
        const SavedGames::Version read = savedGames.Read(player.id, name, version);
        return json{{fields::kData, Base64::Encode(read.data)}, {fields::kDescription, read.description}, {fields::kVersion, read.version}};
    });
    Route(routes::kCommitSave, [this](const httplib::Request& request, httplib::Response&) {
        const std::string name = RequestInput::Id(request.matches[1], "saved game name");
        const Player player = SignedIn(request);
        const json body = RequestInput::Object(request.body);
        const std::int64_t version = RequestInput::Integer(body, fields::kVersion, 0, kInt64Max);
        const std::string description = RequestInput::Text(body, fields::kDescription, kMaxDescription);
        const std::int64_t playedMillis = RequestInput::Integer(body, fields::kPlayedMillis, 0, kInt64Max);
        const auto data = body.find(fields::kData);
        if (data == body.end() || !data->is_string()) throw ApiError(400, "\"data\" must be the saved game's bytes in base64");
        const std::string& text = data->get_ref<const std::string&>();
        if (Base64::DecodedSize(text) > SavedGames::kMaxDataBytes)
            throw ApiError(413, "a saved game holds at most " + std::to_string(SavedGames::kMaxDataBytes / 1024) + " KiB");
        const std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
        if (!bytes) throw ApiError(400, "\"data\" is not valid base64");
        const SavedGames::Handle committed = savedGames.Commit(player.id, name, version, description, *bytes, playedMillis);
        json reply = HandleJson(committed);
        reply[fields::kConflict] = committed.conflict;
        return reply;
    });

    Route(routes::kHealth, [this](const httplib::Request&, httplib::Response&) {
        auto connection = pool.Acquire();
        pqxx::nontransaction tx(*connection);
        tx.exec_prepared("health");
        return json{{fields::kOk, true}};
    });
    http.Get("/", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Security-Policy", WebPage::ContentSecurityPolicy());
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(WebPage::Html(config.defaultLeaderboard, config.pagePollMillis), "text/html; charset=utf-8");
    });
    http.Get("/leaderboard.js", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(WebPage::Script(), "text/javascript; charset=utf-8");
    });
    if (config.playDir.empty()) return;
    http.Get("/play", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/play/"); });
    http.Get(R"(/play/(.*))", [files = PlayFiles(config.playDir)](const httplib::Request& request, httplib::Response& response) {
        const bool gzip = request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
        std::optional<PlayFiles::Reply> reply = files.Find(request.matches[1].str(), gzip);
        if (!reply) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        response.set_header("Cache-Control", reply->cacheControl);
        response.set_header("Vary", "Accept-Encoding");
        response.set_header("X-Content-Type-Options", "nosniff");
        if (!reply->encoding.empty()) response.set_header("Content-Encoding", reply->encoding);
        response.set_content(std::move(reply->body), reply->type);
    });
}

}  // namespace server
