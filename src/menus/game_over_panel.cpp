/*
 * Gathers the result of a lost run from the run's events and shows it. A loss takes the score and
 * the best into the component's own state and opens the panel; a new best raises the best and sets
 * the flag. Both end in Refresh, which rewrites the texts from that state, so the two events may
 * come in either order.
 */
#include "menus/game_over_panel.hpp"

#include "events/run_events.hpp"
#include "gameplay/score.hpp"
#include "locale/locale.hpp"
#include "locale/translation.hpp"
#include "persistence/save_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/ui/text.hpp"

#include <algorithm>
#include <string>

namespace game {

void GameOverPanel::Describe(platform::TypeBuilder<GameOverPanel>& t) {
    t.Field("panel", &GameOverPanel::panel)
        .Field("title", &GameOverPanel::title)
        .Field("scoreText", &GameOverPanel::scoreText)
        .Field("bestText", &GameOverPanel::bestText)
        .Field("newBest", &GameOverPanel::newBest)
        .State("runScore", &GameOverPanel::runScore)
        .State("bestScore", &GameOverPanel::bestScore)
        .State("beatBest", &GameOverPanel::beatBest);
}

void GameOverPanel::Start() {
    RunEvents& events = RunEvents::Of(world());
    events.runLost.Subscribe(*this, [this] { OnRunLost(); });
    events.newBest.Subscribe(*this, [this](std::int32_t score) { OnNewBest(score); });
}

// The best is read before the record takes a new one: a better run shows its own score as the best.
void GameOverPanel::OnRunLost() {
    runScore = Score::instance ? Score::instance->score : 0;
    const SaveManager* saves = SaveManager::instance.get();
    // With a run of 12 and a saved best of 30 this gives 30, with a run of 35 it gives 35. The old
    // bestScore takes part so that a best announced before the loss is not lowered again.
    bestScore = std::max(bestScore, std::max(runScore, saves ? saves->State.Highscore : 0));
    if (panel) panel->SetActive(true);
    Refresh();
}

void GameOverPanel::OnNewBest(std::int32_t score) {
    beatBest = true;
    bestScore = std::max(bestScore, score);
    Refresh();
}

void GameOverPanel::Refresh() {
    if (newBest) newBest->SetActive(beatBest);
    const Translation* texts = Locale::Of(world()).Current();
    if (!texts) return;
    if (title) title->text = texts->gameOver;
    if (scoreText) scoreText->text = texts->yourScore + " " + std::to_string(runScore);
    if (bestText) bestText->text = texts->best + " " + std::to_string(bestScore);
}

}  // namespace game
