#pragma once

#include <string_view>

namespace platform {

// A named point where a test can hold this process, so that a race with another process is forced
// rather than left to luck. It does nothing unless the environment variable PLATFORM_TEST_PAUSE_AT
// names the point; then the process creates the file "reached" in the folder PLATFORM_TEST_PAUSE_DIR
// and waits until the test creates "go" there. It gives up after a minute, so that a test that dies
// cannot leave a game hanging. Production never sets these variables.
class TestPause {
public:
    static constexpr const char* kPointVariable = "PLATFORM_TEST_PAUSE_AT";
    static constexpr const char* kFolderVariable = "PLATFORM_TEST_PAUSE_DIR";

    static void At(std::string_view point);
};

}  // namespace platform
