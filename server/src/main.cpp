// swerve-server: applies the schema's migrations, then serves the game-services API until SIGINT or SIGTERM.
#include "connection_pool.hpp"
#include "http_api.hpp"
#include "migrations.hpp"
#include "request_log.hpp"
#include "server_config.hpp"

#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            std::cout << server::ServerConfig::Usage();
            return 0;
        }
    server::ServerConfig config;
    if (const auto problem = server::ServerConfig::Parse(args, config)) {
        std::cerr << "swerve-server: " << *problem << "\n";
        return 2;
    }

    // Signals are taken by one waiting thread, so that every other thread (and each request) runs unbothered.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    server::RequestLog log(std::cerr);
    server::ConnectionPool pool(config.databaseUrl, config.Connections());
    try {
        pqxx::connection migrating(config.databaseUrl);
        const std::vector<int> applied = server::Migrations::Apply(migrating, server::Migrations::BuiltIn());
        log.Line("schema: " + std::to_string(applied.size()) + " migration(s) applied, " +
                 std::to_string(server::Migrations::BuiltIn().size()) + " known");
    } catch (const std::exception& e) {
        log.Line(std::string("cannot prepare the database: ") + e.what());
        return 1;
    }

    server::HttpApi api(config, pool, log);
    if (!api.Bind()) {
        log.Line("cannot listen on " + config.listenAddress + ":" + std::to_string(config.port));
        return 1;
    }
    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        log.Line(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
        api.Stop();
    });
    log.Line("listening on http://" + config.listenAddress + ":" + std::to_string(api.Port()));
    api.Run();
    // Run returns on a stop, or at once when the listener fails; either way the stopper must be released.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    log.Line("stopped");
    return 0;
}
