// The test support's own throwaway cluster: what a test program that ctest kills leaves behind.
#include "support/postgres_cluster.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace server_test {
namespace {

constexpr const char* kReportVariable = "SWERVE_PG_ORPHAN_REPORT";

// Run only as the child of the test below: writes where its shared cluster lives, then is killed as
// ctest kills a test program that runs out of time, with no destructor run.
TEST(PostgresClusterOrphan, DISABLED_ReportsItsClusterAndIsKilled) {
    const char* report = std::getenv(kReportVariable);
    ASSERT_NE(report, nullptr);
    {
        std::ofstream out(report);
        out << PostgresCluster::Shared().Folder().string() << "\n" << PostgresCluster::Shared().Port() << "\n";
    }
    raise(SIGKILL);
}

bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

TEST(PostgresClusterTest, AClusterLeftByAKilledTestProgramIsStoppedAndItsFolderRemoved) {
    char pattern[] = "/tmp/swerve-pg-orphan-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path scratch = pattern;
    const std::string report = (scratch / "cluster").string();

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PostgresClusterOrphan.DISABLED_ReportsItsClusterAndIsKilled";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv = {self.data(), filter.data(), alsoDisabled.data(), nullptr};
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) variables.emplace_back(*v);
    variables.push_back(std::string(kReportVariable) + "=" + report);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise: " << status;

    std::ifstream in(report);
    std::string folder;
    int port = 0;
    ASSERT_TRUE(std::getline(in, folder) && (in >> port)) << "the child reported no cluster";
    ASSERT_TRUE(folder.starts_with("/tmp/swerve-pg-")) << folder;
    // The watcher works on its own time; a minute is far more than stopping and removing take.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::exists(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " was left behind";
    EXPECT_FALSE(Accepts(port)) << "the killed program's cluster still listens on " << port;
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace server_test
