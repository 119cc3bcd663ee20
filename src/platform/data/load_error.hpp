#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A data file that cannot be used: the message names the file, the JSON path and what was expected.
class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& jsonPath, const std::string& problem)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + problem),
          file(file), jsonPath(jsonPath.empty() ? "/" : jsonPath), problem(problem) {}

    std::string file;
    std::string jsonPath;
    std::string problem;
};

}  // namespace platform
