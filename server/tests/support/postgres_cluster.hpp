#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace server_test {

// A PostgreSQL cluster of its own in a temporary folder, on a free loopback port, stopped and removed
// on destruction, or, when the test program ends without destroying it (killed for its time, crashed),
// by a watcher process that outlives it. When the tests run as root (CI), the cluster runs as the
// postgres user, since the database refuses to run as root. fsync is off: the cluster is thrown away,
// and a killed swerve-server does not kill the database, so durability across the server's crash does
// not rest on it.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database; returns its URL.
    std::string CreateDatabase();
    std::string Url(const std::string& database) const;

    // The cluster the current test program shares.
    static PostgresCluster& Shared();

    const std::filesystem::path& Folder() const { return root; }
    int Port() const { return port; }

private:
    int Run(std::vector<std::string> command) const;
    std::vector<std::string> StopCommand() const;
    std::vector<std::string> AsOwner(std::vector<std::string> command) const;
    void StartWatcher();

    std::filesystem::path root;
    std::filesystem::path bin;
    std::string runAs;  // empty when not root
    int port = 0;
    int databases = 0;
    bool started = false;
    int watcher = -1;  // the end of the pipe the watcher reads; closed without a word, it cleans up
};

}  // namespace server_test
