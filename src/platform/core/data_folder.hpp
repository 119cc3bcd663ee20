#pragma once

#include "platform/core/service.hpp"

#include <filesystem>

namespace platform {

// The folder where the game keeps what it stores between runs (preferences, saved games). The runner
// sets it from --data-dir, or the user's own data folder for the game, and creates it.
class DataFolder : public Service {
public:
    explicit DataFolder(std::filesystem::path root) : root(std::move(root)) {}

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path File(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};

}  // namespace platform
