// The server's test programs: headless settings first, then the shared PostgreSQL cluster, then the tests.
#include "support/postgres_cluster.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    server_test::PostgresCluster::Shared();  // started before the first test, so no test's time includes it
    return RUN_ALL_TESTS();
}
