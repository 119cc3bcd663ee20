/*
 * Builds the server's settings in layers, each overriding the one before: the environment variable
 * for the database URL, the JSON file after --config, then the other flags. Parse runs these steps
 * and calls Check once at the end, so a flag can still correct an out-of-range value from the
 * file. Throughout, an empty optional means success and a string is the problem to show. Values
 * are written straight into the caller's config, so after a problem it may be partly filled.
 */
#include "server_config.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace server {

namespace {

// The result is the problem, so a plain `if` on it is true on failure; `text` is then left as it
// was.
std::optional<std::string> ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read " + path;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return std::nullopt;
}

// Lets a URL file end in a newline, as editors leave it. For " ab\n", first is 1 and last is 2, so
// two characters are kept; text of blanks alone becomes empty.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // strtod leaves `end` at the first character it could not use, so "5x" is refused. For empty
    // text `end` would already be at the terminator and pass as 0, hence the separate test.
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars reads "80x" as 80 and reports success; only comparing `end` with the end of
        // the text refuses it. A number too large for T comes back as an error.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

std::optional<std::string> ApplyFile(const std::string& path, ServerConfig& config) {
    std::string text;
    if (auto problem = ReadFile(path, text)) return problem;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // A file with a syntax error ends here as well, since parse then returns a discarded value,
    // which is not an object.
    if (!json.is_object()) return path + " is not a JSON object";
    try {
        // Each key that is absent keeps the value config already has. One of an unfit type, such
        // as a string for the port, throws and is reported by the catch below with the file's
        // path.
        config.listenAddress = json.value("listenAddress", config.listenAddress);
        config.port = json.value("port", config.port);
        config.threads = json.value("threads", config.threads);
        config.scoreWriters = json.value("scoreWriters", config.scoreWriters);
        config.scoreCeiling = json.value("scoreCeiling", config.scoreCeiling);
        config.pointsPerSecond = json.value("pointsPerSecond", config.pointsPerSecond);
        config.ratePerSecond = json.value("ratePerSecond", config.ratePerSecond);
        config.rateBurst = json.value("rateBurst", config.rateBurst);
        config.transferCodeSeconds = json.value("transferCodeSeconds", config.transferCodeSeconds);
        config.defaultLeaderboard = json.value("defaultLeaderboard", config.defaultLeaderboard);
        config.pagePollMillis = json.value("pagePollMillis", config.pagePollMillis);
        config.topCacheMillis = json.value("topCacheMillis", config.topCacheMillis);
        config.playDir = json.value("playDir", config.playDir);
        if (json.contains("achievements")) {
            // The file's list replaces the earlier achievements instead of adding to them, so an
            // empty object leaves none.
            config.achievements.clear();
            for (const auto& [id, steps] : json.at("achievements").items()) config.achievements[id] = steps.get<std::int64_t>();
        }
        if (json.contains("databaseUrlFile")) {
            std::string url;
            // A relative path is taken from the process's working directory, not from the config
            // file's. The URL read here replaces the one from the environment.
            if (auto problem = ReadFile(json.at("databaseUrlFile").get<std::string>(), url)) return problem;
            config.databaseUrl = Trimmed(url);
        }
    } catch (const nlohmann::json::exception& e) {
        return path + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> Check(const ServerConfig& config) {
    // This can be judged only on the merged settings, as the URL may come from the environment,
    // the config file or a flag.
    if (config.databaseUrl.empty())
        return std::string("no database: set ") + ServerConfig::kDatabaseUrlVariable + " or pass --database-url-file";
    if (config.port < 0 || config.port > 65535) return "the port must be 0..65535";
    if (config.threads < 1 || config.threads > 256) return "threads must be 1..256";
    if (config.scoreWriters < 1 || config.scoreWriters > 64) return "score writers must be 1..64";
    if (config.scoreCeiling < 0 || config.pointsPerSecond <= 0) return "the score ceiling and points per second must be positive";
    // In a token bucket such as RateLimiter a request costs a whole token, so a burst below 1
    // would never let one through, and the rate is used there as a divisor.
    if (config.ratePerSecond <= 0 || config.rateBurst < 1) return "the rate limit must be positive, its burst at least 1";
    if (config.topCacheMillis < 0) return "the top cache's age cannot be negative";
    if (config.transferCodeSeconds < 1) return "transfer codes must last at least a second";
    for (const auto& [id, steps] : config.achievements)
        if (steps < 1) return "achievement " + id + " needs at least one step";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ServerConfig::Parse(const std::vector<std::string>& args, ServerConfig& config) {
    if (const char* url = std::getenv(kDatabaseUrlVariable)) config.databaseUrl = url;
    // The file first, so that flags given beside it win whatever their order.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config")
            if (auto problem = ApplyFile(args[i + 1], config)) return problem;

    // Each handler stores its value and returns whether it was acceptable. --config does nothing
    // here because its file was applied above; it is listed so that the loop below knows it and
    // steps over its value.
    const std::map<std::string, std::function<bool(const std::string&)>> flags = {
        {"--config", [](const std::string&) { return true; }},
        {"--listen", [&](const std::string& v) { config.listenAddress = v; return !v.empty(); }},
        {"--port", [&](const std::string& v) { return ParseNumber(v, config.port); }},
        {"--threads", [&](const std::string& v) { return ParseNumber(v, config.threads); }},
        {"--score-writers", [&](const std::string& v) { return ParseNumber(v, config.scoreWriters); }},
        {"--score-ceiling", [&](const std::string& v) { return ParseNumber(v, config.scoreCeiling); }},
        {"--points-per-second", [&](const std::string& v) { return ParseNumber(v, config.pointsPerSecond); }},
        {"--rate-limit", [&](const std::string& v) { return ParseNumber(v, config.ratePerSecond); }},
        {"--rate-burst", [&](const std::string& v) { return ParseNumber(v, config.rateBurst); }},
        {"--page-poll-ms", [&](const std::string& v) { return ParseNumber(v, config.pagePollMillis); }},
        {"--top-cache-ms", [&](const std::string& v) { return ParseNumber(v, config.topCacheMillis); }},
        {"--play-dir", [&](const std::string& v) { config.playDir = v; return !v.empty(); }},
        {"--database-url-file", [&](const std::string& v) {
             std::string url;
             // A filled result means the file could not be read. Its message is dropped, and Parse
             // reports a bad value with the path instead.
             if (ReadFile(v, url)) return false;
             config.databaseUrl = Trimmed(url);
             return true;
         }},
    };
    // Arguments are read as pairs of flag and value, so the program's own name must not be in
    // `args`: it would be refused as unknown. When a flag is repeated, the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto flag = flags.find(args[i]);
        if (flag == flags.end()) return "unknown argument " + args[i] + "\n" + Usage();
        if (i + 1 >= args.size()) return args[i] + " needs a value";
        if (!flag->second(args[i + 1])) return "bad value for " + args[i] + ": " + args[i + 1];
        // With the loop's own step this moves two places on. The value is not looked up as a flag,
        // so "--play-dir --port" sets the directory to "--port".
        ++i;
    }
    return Check(config);
}

std::string ServerConfig::Usage() {
    return "usage: swerve-server [--config FILE.json] [--listen ADDRESS] [--port N] [--threads N]\n"
           "                     [--score-writers N]\n"
           "                     [--score-ceiling N] [--points-per-second X] [--rate-limit X] [--rate-burst N]\n"
           "                     [--page-poll-ms N] [--top-cache-ms N] [--play-dir DIR] [--database-url-file FILE]\n"
           "The database URL is read from $SWERVE_DATABASE_URL or from the file named by --database-url-file\n"
           "or the config's \"databaseUrlFile\".\n";
}

}  // namespace server
