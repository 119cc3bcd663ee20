#include "support/postgres_cluster.hpp"

#include <pqxx/pqxx>

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

extern char** environ;

namespace server_test {

namespace {

constexpr const char* kSuperuser = "swerve";

std::filesystem::path PostgresBinaries() {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
    if (found.empty()) throw std::runtime_error("no PostgreSQL server binaries under /usr/lib/postgresql: run scripts/setup");
    // The newest major version: folders are named by it.
    return *std::max_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
}

int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot find a free port");
    close(s);
    return ntohs(address.sin_port);
}

}  // namespace

PostgresCluster::PostgresCluster() : bin(PostgresBinaries()), port(FreeLoopbackPort()) {
    char pattern[] = "/tmp/swerve-pg-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) user = getpwnam("nobody");
        if (!user) throw std::runtime_error("running as root with neither a postgres nor a nobody user");
        runAs = user->pw_name;
        if (chown(root.c_str(), user->pw_uid, user->pw_gid) != 0) throw std::runtime_error("cannot hand the folder to " + runAs);
    }
    const std::string data = (root / "data").string();
    if (Run({(bin / "initdb").string(), "-D", data, "-U", kSuperuser, "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8",
             "--no-sync", "--no-instructions"}) != 0)
        throw std::runtime_error("initdb failed; see the test's output");
    const std::string options = "-p " + std::to_string(port) + " -k " + root.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=200";
    if (Run({(bin / "pg_ctl").string(), "-D", data, "-l", (root / "postgres.log").string(), "-o", options, "-w", "-s", "start"}) != 0)
        throw std::runtime_error("pg_ctl start failed; see " + (root / "postgres.log").string());
    started = true;
    try {
        StartWatcher();
    } catch (...) {
        Run(StopCommand());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        throw;
    }
}

PostgresCluster::~PostgresCluster() {
    if (started) Run(StopCommand());
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (watcher >= 0) {
        // A line tells the watcher that the cluster is gone already.
        [[maybe_unused]] const ssize_t written = write(watcher, "gone\n", 5);
        close(watcher);
    }
}

std::vector<std::string> PostgresCluster::StopCommand() const {
    return {(bin / "pg_ctl").string(), "-D", (root / "data").string(), "-m", "immediate", "-s", "stop"};
}

std::vector<std::string> PostgresCluster::AsOwner(std::vector<std::string> command) const {
    if (!runAs.empty()) command.insert(command.begin(), {"runuser", "-u", runAs, "--"});
    return command;
}

// The server runs detached from the test program, so a test program that ctest kills for its time, or
// that crashes, would leave it running and its folder behind. The watcher waits on a pipe that only this
// process writes: at its end without a line, it stops the cluster and removes the folder. `setsid -f`
// leaves it in a session of its own whose parent has exited, so that killing the test program's process
// tree does not take it along; it holds none of the test program's output, which ctest reads to its end.
void PostgresCluster::StartWatcher() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the cluster watcher's pipe");
    std::vector<std::string> command = {"setsid", "-f", "/bin/sh", "-c",
                                        "read -r line || { \"$@\"; rm -rf -- \"$0\"; }", root.string()};
    for (std::string& part : AsOwner(StopCommand())) command.push_back(std::move(part));
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(ends[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        close(ends[1]);
        throw std::runtime_error("cannot start the cluster's watcher");
    }
    watcher = ends[1];
}

int PostgresCluster::Run(std::vector<std::string> command) const {
    // Their chatter goes to a file beside the cluster; only failures are worth reading, and they are named.
    command = AsOwner(std::move(command));
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string output = (root / "commands.log").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PostgresCluster::Url(const std::string& database) const {
    return "postgresql://" + std::string(kSuperuser) + "@127.0.0.1:" + std::to_string(port) + "/" + database;
}

std::string PostgresCluster::CreateDatabase() {
    const std::string name = "test_" + std::to_string(++databases);
    pqxx::connection admin(Url("postgres"));
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + tx.quote_name(name));
    return Url(name);
}

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

}  // namespace server_test
