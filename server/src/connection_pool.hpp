#pragma once

#include <pqxx/pqxx>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server {

// A fixed number of PostgreSQL connections shared by the request threads. Every statement the server
// runs with outside input is registered here and prepared on each connection as it opens. An idle
// connection the database has closed is opened again before it is handed out; one that breaks in use is
// dropped, with every idle one, and opened again by the next request that needs it.
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
            : pool(&pool), connection(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept : pool(other.pool), connection(std::move(other.connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        pqxx::connection& operator*() const { return *connection; }
        pqxx::connection* operator->() const { return connection.get(); }

    private:
        ConnectionPool* pool;
        std::unique_ptr<pqxx::connection> connection;
    };

    ConnectionPool(std::string url, int size);

    // Call before the first Acquire.
    void Prepare(const std::string& name, const std::string& sql);
    // Waits for a free connection; throws pqxx::broken_connection when the database cannot be reached.
    Lease Acquire();

private:
    void Return(std::unique_ptr<pqxx::connection> connection);

    const std::string url;
    std::vector<std::pair<std::string, std::string>> statements;
    std::mutex mutex;
    std::condition_variable returned;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    int available;
};

}  // namespace server
