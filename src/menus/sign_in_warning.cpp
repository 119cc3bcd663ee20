/*
 * Decides at a press of play whether to open the warning panel or start the game through the UI
 * instance. The memory of an earlier offer sits in a world service, since a member of the
 * component would be lost with its scene.
 */
#include "menus/sign_in_warning.hpp"

#include "menus/ui.hpp"
#include "persistence/play_games_script.hpp"
#include "platform/core/service.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/panel.hpp"

namespace game {

namespace {

struct WarningOffered : platform::Service {
    explicit WarningOffered(platform::World&) {}
    bool offered = false;
};

}  // namespace

void SignInWarning::Describe(platform::TypeBuilder<SignInWarning>& t) {
    t.Field("warningPanel", &SignInWarning::warningPanel).Handler("Play", &SignInWarning::Play);
}

void SignInWarning::Play() {
    const bool signedOut = PlayGamesScript::Instance && !PlayGamesScript::Instance->IsUserLoggedIn();
    // OfferedThisRun also marks the offer as made, so it must be asked last, once the panel is
    // sure to open.
    if (signedOut && warningPanel && !OfferedThisRun()) {
        warningPanel->Show();
        return;
    }
    if (UI::instance) UI::instance->PlayGame();
}

bool SignInWarning::OfferedThisRun() {
    auto& memory = world().GetOrAddService<WarningOffered>();
    const bool before = memory.offered;
    memory.offered = true;
    return before;
}

}  // namespace game
