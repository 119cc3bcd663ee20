#include "connection_pool.hpp"

#include <poll.h>

namespace server {

namespace {

// An idle connection has nothing to say: anything to read on its socket is the database closing it (a
// restart, an administrator ending the backend), which libpq only notices at the next statement.
bool HasHungUp(const pqxx::connection& connection) {
    pollfd watched{connection.sock(), POLLIN, 0};
    return watched.fd < 0 || ::poll(&watched, 1, 0) != 0;
}

}  // namespace

ConnectionPool::ConnectionPool(std::string url, int size) : url(std::move(url)), available(size) {}

ConnectionPool::Lease::~Lease() {
    if (pool) pool->Return(std::move(connection));
}

void ConnectionPool::Prepare(const std::string& name, const std::string& sql) { statements.emplace_back(name, sql); }

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_ptr<pqxx::connection> connection;
    {
        std::unique_lock lock(mutex);
        returned.wait(lock, [&] { return available > 0; });
        --available;
        if (!idle.empty()) {
            connection = std::move(idle.back());
            idle.pop_back();
        }
    }
    try {
        if (!connection || !connection->is_open() || HasHungUp(*connection)) {
            connection = std::make_unique<pqxx::connection>(url);
            for (const auto& [name, sql] : statements) connection->prepare(name, sql);
        }
    } catch (...) {
        Return(nullptr);  // the slot, without a connection
        throw;
    }
    return Lease(*this, std::move(connection));
}

void ConnectionPool::Return(std::unique_ptr<pqxx::connection> connection) {
    {
        std::lock_guard lock(mutex);
        if (connection && connection->is_open()) idle.push_back(std::move(connection));
        // One that broke in use was probably cut with the others, by a restart of the database: they are
        // all opened again rather than each failing one more request.
        else if (connection) idle.clear();
        ++available;
    }
    returned.notify_one();
}

}  // namespace server
