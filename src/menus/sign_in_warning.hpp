#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {
class Panel;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Stands in front of the menu controller's PlayGame: the first press of play in an application run,
// while nobody is signed in, opens the warning panel instead, which offers to sign in, to play without
// signing in, or to retry. Every later press, and any press while signed in, plays at once. Opening
// the panel leaves the time scale alone.
class SignInWarning : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<SignInWarning>& t);

    platform::Ref<platform::Panel> warningPanel;

    void Play();

private:
    // Whether the warning was offered in this application run: it lives as long as the world does,
    // across scene loads.
    bool OfferedThisRun();
};

}  // namespace game
