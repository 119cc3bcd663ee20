#pragma once

#include "platform/core/component.hpp"

#include <string>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// A label of the interface that shows one text of the scene's language: the Translation field named
// by `key`, in the texts the scene's interface controller chose (Locale::Current). It follows them
// every frame, so a label inside a hidden panel is right the moment the panel opens. A key that names
// no field is a load error.
class LocalizedText : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<LocalizedText>& t);

    std::string key;

    void OnCreate() override;
    void Update(float dt) override;
};

}  // namespace game
