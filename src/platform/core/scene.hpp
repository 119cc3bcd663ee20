#pragma once

#include <string>

namespace platform {

enum class LoadSceneMode { Single, Additive };

// One loaded scene. Objects point at the scene they belong to; survivors belong to the persistent scene.
class Scene {
public:
    Scene(int buildIndex, std::string name, bool persistent = false)
        : buildIndex(buildIndex), name(std::move(name)), persistent(persistent) {}

    int BuildIndex() const { return buildIndex; }
    const std::string& Name() const { return name; }
    bool IsPersistent() const { return persistent; }

private:
    int buildIndex;
    std::string name;
    bool persistent;
};

}  // namespace platform
