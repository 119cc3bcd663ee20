#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace server_test {

// The real swerve-server binary in a child process, its log (stderr) in a file; Start waits for the line
// that names the port it listens on.
class ServerProcess {
public:
    ServerProcess(std::string databaseUrl, std::filesystem::path logFile, std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False when it exits or says nothing for 20 s.
    bool Start();
    int Port() const { return port; }
    // Sends the signal and reaps the process.
    void Signal(int signal);
    std::string Log() const;

private:
    std::string databaseUrl;
    std::filesystem::path logFile;
    std::vector<std::string> args;
    pid_t pid = -1;
    int port = 0;
};

}  // namespace server_test
