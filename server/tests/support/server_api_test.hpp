#pragma once

#include "support/api_client.hpp"
#include "support/in_process_server.hpp"
#include "support/postgres_cluster.hpp"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <memory>
#include <string>

namespace server_test {

// Each test: a database of its own in the shared cluster, the API served over it in-process, a client,
// and a direct connection for checking (or ageing) what the API stored.
class ServerApiTest : public testing::Test {
protected:
    void SetUp() override {
        databaseUrl = PostgresCluster::Shared().CreateDatabase();
        Restart(InProcessServer::TestConfig());
        db = std::make_unique<pqxx::connection>(databaseUrl);
    }

    // Serves again with other settings, over the same database.
    void Restart(server::ServerConfig config) {
        client.reset();
        server.reset();
        config.databaseUrl = databaseUrl;
        server = std::make_unique<InProcessServer>(config);
        client = std::make_unique<ApiClient>(server->Port());
    }

    // An account made an hour ago, so that a first score up to an hour's play is plausible.
    TestAccount Player(const std::string& name = "") {
        TestAccount account = client->CreateAccount(name);
        Exec("UPDATE accounts SET created_at = now() - interval '1 hour' WHERE player_id = $1::uuid", account.playerId);
        return account;
    }

    template <class... Args>
    pqxx::result Exec(const std::string& sql, Args&&... args) {
        pqxx::work tx(*db);
        pqxx::result result = tx.exec_params(sql, std::forward<Args>(args)...);
        tx.commit();
        return result;
    }

    long long Count(const std::string& table) {
        pqxx::work tx(*db);
        return tx.exec1("SELECT count(*) FROM " + tx.quote_name(table))[0].as<long long>();
    }

    std::string databaseUrl;
    std::unique_ptr<InProcessServer> server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<pqxx::connection> db;
};

}  // namespace server_test
