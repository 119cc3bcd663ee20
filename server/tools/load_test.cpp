// swerve-server-load: fills a leaderboard with many scores, then measures score reports a second and the
// latency of top-100 reads against a running swerve-server on loopback, each alone and then both at once.
//
//   SWERVE_DATABASE_URL=... swerve-server-load --port 8080 --seed 1000000 --connections 16 --seconds 10
//
// The reporting players are made straight in the database (an account made a day ago and a token, kept
// as its hash like the server's own), so that the server's limits stay as configured: each player
// reports a few times a second at most, a run below their best or a small new best, as play would.
#include "protocol/fields.hpp"
#include "protocol/route.hpp"
#include "secure_token.hpp"

#include <httplib.h>
#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int port = 8080;
    long long seed = 0;
    int connections = 16;
    int players = 4000;
    double seconds = 10;
    std::string leaderboard = "leaderboard_best_score";
    long long maxScore = 1'000'000;
    double pointsPerSecond = 100;  // the server's setting
    std::string phases = "reports,reads,mixed";
};

struct Figures {
    long long ok = 0;
    std::map<int, long long> failed;  // status (0: no answer) -> count
    std::vector<double> millis;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--port") options.port = std::stoi(value);
        else if (flag == "--seed") options.seed = std::stoll(value);
        else if (flag == "--connections") options.connections = std::stoi(value);
        else if (flag == "--players") options.players = std::stoi(value);
        else if (flag == "--seconds") options.seconds = std::stod(value);
        else if (flag == "--leaderboard") options.leaderboard = value;
        else if (flag == "--max-score") options.maxScore = std::stoll(value);
        else if (flag == "--points-per-second") options.pointsPerSecond = std::stod(value);
        else if (flag == "--phases") options.phases = value;
        else return false;
    }
    return argc % 2 == 1 && options.connections > 0 && options.players >= options.connections;
}

// Adds `rows` players with a score each in one statement: scores spread evenly below the maximum,
// reported over the last month.
void Seed(pqxx::connection& db, const Options& options, long long rows) {
    pqxx::work tx(db);
    tx.exec_params(
        "WITH made AS ("
        " INSERT INTO accounts (player_id, display_name, created_at)"
        " SELECT gen_random_uuid(), 'Seed-' || i, now() - interval '1 day' FROM generate_series(1, $1::bigint) i"
        " RETURNING player_id)"
        " INSERT INTO scores (leaderboard, player_id, score, reported_at, last_report_at)"
        " SELECT $2, player_id, floor(random() * $3::bigint)::bigint, now() - random() * interval '30 days', now() - interval '1 day'"
        " FROM made",
        rows, options.leaderboard, options.maxScore);
    tx.commit();
    pqxx::nontransaction(db).exec("VACUUM ANALYZE scores");
}

// Players with no score yet, made a day ago; their tokens.
std::vector<std::string> ReportingPlayers(pqxx::connection& db, int count) {
    std::vector<std::string> tokens;
    pqxx::work tx(db);
    for (int i = 0; i < count; ++i) {
        const std::string token = server::SecureToken::RandomHex(32);
        tx.exec_params(
            "WITH made AS (INSERT INTO accounts (display_name, created_at) VALUES ($1, now() - interval '1 day') RETURNING player_id)"
            " INSERT INTO account_tokens (token_hash, player_id) SELECT $2, player_id FROM made",
            "Load-" + std::to_string(i), server::SecureToken::Sha256Hex(token));
        tokens.push_back(token);
    }
    tx.commit();
    return tokens;
}

// One connection's request: returns the HTTP status (0 when no answer came).
using Request = std::function<int(httplib::Client&, std::mt19937_64&)>;
using RequestMaker = std::function<Request(int connection)>;

// Runs one request loop a connection, each on its own thread, for the given seconds. Every connection is
// opened (and served once) before the clock starts, so that the phase measures requests, not a burst
// of connects against the listener's short backlog.
Figures Measure(const Options& options, int connections, const RequestMaker& make) {
    std::vector<Figures> perThread(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    std::latch opened(connections), go(1);
    Clock::time_point end;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t, request = make(t)] {
            httplib::Client http("127.0.0.1", options.port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(30, 0);
            const bool ready = static_cast<bool>(http.Get(protocol::routes::kHealth.shape));
            opened.count_down();
            go.wait();
            std::mt19937_64 random(static_cast<std::uint64_t>(t) * 7919 + 1);
            Figures& mine = perThread[static_cast<std::size_t>(t)];
            if (!ready) ++mine.failed[0];
            while (ready && Clock::now() < end) {
                const auto start = Clock::now();
                const int status = request(http, random);
                mine.millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (status == 200) ++mine.ok;
                else ++mine.failed[status];
            }
        });
    }
    opened.wait();
    end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    go.count_down();
    for (std::thread& thread : threads) thread.join();
    Figures all;
    for (Figures& f : perThread) {
        all.ok += f.ok;
        for (const auto& [status, count] : f.failed) all.failed[status] += count;
        all.millis.insert(all.millis.end(), f.millis.begin(), f.millis.end());
    }
    std::sort(all.millis.begin(), all.millis.end());
    return all;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

long long Failures(const Figures& f) {
    long long n = 0;
    for (const auto& [status, count] : f.failed) n += count;
    return n;
}

void Print(const char* what, const Figures& f, double seconds) {
    std::printf("%-24s %8.0f/s  ok %lld  p50 %.2f ms  p99 %.2f ms  max %.2f ms", what, static_cast<double>(f.ok) / seconds, f.ok,
                Percentile(f.millis, 0.5), Percentile(f.millis, 0.99), f.millis.empty() ? 0.0 : f.millis.back());
    for (const auto& [status, count] : f.failed) std::printf("  status %d: %lld", status, count);
    std::printf("\n");
}

// Reports for the players of one connection in turn: three runs in four below the player's best, the
// fourth a new best that rises at half the pace the server allows since the player's last report.
// `players` is indexed like `tokens` and outlives the phases; within a phase each connection has players
// of its own.
struct ReportingPlayer {
    long long best = -1;
    Clock::time_point last;
};

Request Reporter(const Options& options, const std::vector<std::string>& tokens, std::vector<ReportingPlayer>& players,
                 int connection, int connections) {
    std::vector<std::size_t> mine;
    for (std::size_t i = static_cast<std::size_t>(connection); i < tokens.size(); i += static_cast<std::size_t>(connections))
        mine.push_back(i);
    auto next = std::make_shared<std::size_t>(0);
    const std::string path = protocol::routes::kReportScore.Path({options.leaderboard});
    const long long maxScore = options.maxScore;
    const double pace = options.pointsPerSecond / 2;
    return [&tokens, &players, mine, next, path, maxScore, pace](httplib::Client& http, std::mt19937_64& random) {
        const std::size_t index = mine[(*next)++ % mine.size()];
        ReportingPlayer& player = players[index];
        const auto now = Clock::now();
        const auto rise = static_cast<long long>(pace * std::chrono::duration<double>(now - player.last).count());
        long long score = 0;
        if (player.best < 0) score = static_cast<long long>(random() % static_cast<std::uint64_t>(maxScore));
        else if (random() % 4 != 0 || rise < 1) score = static_cast<long long>(random() % static_cast<std::uint64_t>(player.best + 1));
        else score = player.best + 1 + static_cast<long long>(random() % static_cast<std::uint64_t>(std::min(rise, 10LL)));
        const httplib::Headers auth = {{"Authorization", "Bearer " + tokens[index]}};
        const auto reply = http.Post(path, auth, "{\"score\":" + std::to_string(score) + "}", "application/json");
        // Whatever the answer, the server may have taken the report and counts the time from it.
        player.last = now;
        if (reply && reply->status == 200) player.best = std::max(player.best, score);
        return reply ? reply->status : 0;
    };
}

Request TopReader(const Options& options) {
    const std::string path = protocol::routes::kTopScores.Path({options.leaderboard}) + "?" + protocol::fields::kLimit + "=100";
    return [path](httplib::Client& http, std::mt19937_64&) {
        const auto reply = http.Get(path);
        return reply && reply->body.size() > 100 ? reply->status : (reply ? -reply->status : 0);
    };
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const char* url = std::getenv("SWERVE_DATABASE_URL");
    if (!ParseOptions(argc, argv, options) || !url) {
        std::fprintf(stderr,
                     "usage: SWERVE_DATABASE_URL=... swerve-server-load [--port N] [--seed ROWS] [--connections N]\n"
                     "       [--players N (>= connections)] [--seconds S] [--leaderboard ID] [--max-score N]\n"
                     "       [--points-per-second N (the server's)] [--phases reports,reads,mixed]\n");
        return 2;
    }
    pqxx::connection db(url);
    if (options.seed > 0) {
        const auto start = Clock::now();
        Seed(db, options, options.seed);
        std::printf("seeded %lld scores in %.1f s\n", options.seed, std::chrono::duration<double>(Clock::now() - start).count());
    }
    const std::vector<std::string> tokens = ReportingPlayers(db, options.players);
    {
        pqxx::nontransaction tx(db);
        std::printf("scores on %s: %lld; %d reporting players over %d connections, %.0f s a phase\n", options.leaderboard.c_str(),
                    tx.exec_params1("SELECT count(*) FROM scores WHERE leaderboard = $1", options.leaderboard)[0].as<long long>(),
                    options.players, options.connections, options.seconds);
    }

    std::vector<ReportingPlayer> players(tokens.size());
    const int all = options.connections;
    auto wanted = [&](const std::string& phase) { return ("," + options.phases + ",").find("," + phase + ",") != std::string::npos; };
    long long failures = 0;
    if (wanted("reports")) {
        const Figures reports = Measure(options, all, [&](int t) { return Reporter(options, tokens, players, t, all); });
        Print("score reports", reports, options.seconds);
        failures += Failures(reports);
    }
    if (wanted("reads")) {
        const Figures reads = Measure(options, all, [&](int) { return TopReader(options); });
        Print("top-100 reads", reads, options.seconds);
        failures += Failures(reads);
    }
    if (wanted("mixed")) {
        // Both at once: half the connections report while the other half read.
        std::vector<Figures> mixed(2);
        const int half = std::max(1, all / 2);
        std::thread reporting([&] { mixed[0] = Measure(options, half, [&](int t) { return Reporter(options, tokens, players, t, half); }); });
        mixed[1] = Measure(options, half, [&](int) { return TopReader(options); });
        reporting.join();
        Print("mixed: score reports", mixed[0], options.seconds);
        Print("mixed: top-100 reads", mixed[1], options.seconds);
        failures += Failures(mixed[0]) + Failures(mixed[1]);
    }
    return failures == 0 ? 0 : 1;
}
