/*
 * Runs the server binary as a child process and learns its port by reading its log. Start spawns
 * the child with stderr appended to the log file, then polls that file until the line with the
 * port is complete. Signal waits for the child to exit and clears pid, so pid is positive only
 * while there is a child to reap.
 */
#include "support/server_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace server_test {

ServerProcess::ServerProcess(std::string databaseUrl, std::filesystem::path logFile, std::vector<std::string> args)
    : databaseUrl(std::move(databaseUrl)), logFile(std::move(logFile)), args(std::move(args)) {}

ServerProcess::~ServerProcess() {
    if (pid > 0) Signal(SIGKILL);
}

bool ServerProcess::Start() {
    std::vector<std::string> command = {SWERVE_SERVER_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of command, which must stay unchanged until posix_spawn
    // returns.
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    // The database URL travels in the environment only, as it would in production.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back("SWERVE_DATABASE_URL=" + databaseUrl);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Measured before the spawn: a search from 0 would find the port line of the previous run.
    const std::size_t earlier = Log().size();  // a restarted server appends to the same log
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        pid = -1;
        return false;
    }
    const std::string marker = "listening on http://127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string log = Log();
        const auto at = log.find(marker, earlier);
        // The newline proves the number is whole; a read that ends halfway through 8080 would
        // otherwise give 80.
        if (at != std::string::npos && log.find('\n', at) != std::string::npos) {
            port = std::stoi(log.substr(at + marker.size()));
            return true;
        }
        int status = 0;
        // WNOHANG gives 0 while the child runs. Its pid means it has exited and is now reaped, so
        // no later signal may use that number.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout the child may still run; pid stays set so that the destructor kills it.
    return false;
}

void ServerProcess::Signal(int signal) {
    // The guard matters beyond tidiness: kill with -1 would signal every process the user may
    // signal.
    if (pid <= 0) return;
    kill(pid, signal);
    int status = 0;
    // Blocks without a limit, so the signal has to be one that ends the child.
    waitpid(pid, &status, 0);
    pid = -1;
}

std::string ServerProcess::Log() const {
    std::ifstream in(logFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace server_test
