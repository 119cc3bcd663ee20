#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

#include <string>

namespace platform {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Player;

// The run's scorekeeper: every object entering its trigger area counts `multiplier` points towards the
// score and the streak since the last hit; streak windows show a tier text and set the multiplier.
// Shows the score, the run time and the multiplier. It hears the run's hits (the streak breaks) and its
// loss, when a score above the record's best is raised as the new best, for the record to store and the
// gateway to save and report.
class Score : public platform::Component {
public:
    static inline platform::Ref<Score> instance;

    int score = 0;
    int consecutiveScore = 0;
    int multiplier = 1;
    float totalTime = 0;
    std::string prettyTime;
    platform::Ref<platform::Text> good, awesome, explendid, perfect, champion;
    platform::Ref<platform::Text> multiplierText, scoreDisplay, timeDisplay;
    platform::Ref<platform::GameObject> playerObject;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(platform::Collider2D& other) override;

    void UpdateScore();
    void ApplyScore();
    void ShowCombo();

    // Whole minutes, ":" and the remaining seconds rounded half up, without a leading zero ("1:5").
    static std::string FormatTime(float seconds);

    static void Describe(platform::TypeBuilder<Score>& t);

private:
    void ListenToTheRun();
    Player* PlayerOfRun() const;
    void ShowMultiplier();
    platform::Text* TierTextOf(int multiplierValue) const;
};

}  // namespace game
