#pragma once

#include "persistence/record_codec.hpp"
#include "platform/services/game_services.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A game-services platform, signed in unless told otherwise, that answers every request at once and writes down what the run
// asked of it: "load" for a read of the saved game, "save H E" for a commit (with the committed record's
// values), "addScore N" for a score report. Answering at once keeps the callers' tests to their own
// order of calls; the real platform's latency has tests of its own.
class RecordingServices : public platform::GameServices {
public:
    bool signedIn = true;
    std::vector<std::string>& calls;
    std::vector<std::uint8_t> stored;

    explicit RecordingServices(std::vector<std::string>& calls) : calls(calls) {}

    void Configure(bool) override {}
    void SetDebugLogging(bool) override {}
    void Activate() override {}
    void Authenticate(Done completion) override { completion(true); }
    bool IsAuthenticated() const override { return signedIn; }
    void SignOut() override {}
    bool IsReachable() const override { return true; }
    void ReportScore(const std::string&, std::int64_t score, Done completion) override {
        calls.push_back("addScore " + std::to_string(score));
        completion(true);
    }
    void ReportProgress(const std::string&, double, Done completion) override { completion(true); }
    void IncrementAchievement(const std::string&, std::int32_t, Done completion) override { completion(true); }
    void ShowLeaderboards() override {}
    void ShowAchievements() override {}
    void OpenSavedGame(const std::string& name, platform::DataSource, platform::ConflictResolutionStrategy,
                       Opened completion) override {
        completion(platform::SavedGameStatus::Success, {name, 0, ""});
    }
    void ReadSavedData(const platform::SavedGameHandle&, Read completion) override {
        calls.push_back("load");
        completion(platform::SavedGameStatus::Success, stored);
    }
    void CommitUpdate(const platform::SavedGameHandle& handle, const std::string&, std::vector<std::uint8_t> bytes,
                      Opened completion) override {
        auto record = game::RecordCodec::Decode(bytes).record;
        calls.push_back(record ? "save " + std::to_string(record->Highscore) + " " + std::to_string(record->extraLife)
                               : "save of no record");
        stored = std::move(bytes);
        completion(platform::SavedGameStatus::Success, handle);
    }
};

}  // namespace testsupport
