#pragma once

#include <pqxx/pqxx>

#include <string>
#include <vector>

namespace server {

struct Migration {
    int version = 0;
    std::string name;
    std::string sql;
};

// The schema's history: numbered migrations applied in order at start, each in its own transaction
// together with its row in schema_migrations, so that a migration is either whole or absent. Servers
// starting together take turns on an advisory lock.
class Migrations {
public:
    // server/migrations/*.sql, compiled in.
    static const std::vector<Migration>& BuiltIn();
    // Applies those not yet recorded; returns the versions applied now.
    static std::vector<int> Apply(pqxx::connection& connection, const std::vector<Migration>& migrations);
};

}  // namespace server
