/*
 * Announces arrival at a chosen point by creating one file, then polls for another before letting
 * the caller go on.
 */
#include "platform/core/test_pause.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

namespace platform {

void TestPause::At(std::string_view point) {
    const char* wanted = std::getenv(kPointVariable);
    const char* folder = std::getenv(kFolderVariable);
    if (!wanted || !folder || point != wanted) return;

    namespace fs = std::filesystem;
    std::ofstream(fs::path(folder) / "reached").flush();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code ec;
    // With an error code passed, a failed check counts as "not there yet" instead of throwing, and
    // the deadline still ends the loop.
    while (!fs::exists(fs::path(folder) / "go", ec) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace platform
