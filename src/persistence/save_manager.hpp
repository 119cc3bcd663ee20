#pragma once

#include "persistence/cloud_variables.hpp"
#include "platform/core/component.hpp"
#include "platform/core/notification.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/saved_game.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Holds the cloud-saved record and moves it to and from the one saved game, through the game-services
// gateway. Callers reach the record as SaveManager::instance->State at the moment of use: a load
// replaces it whole. Saves and loads are not queued; the last load to complete decides State. The
// record in use follows the run: a new best score, the extra life a reward earns and a finished run
// spends.
//
// A best made while nobody is signed in is also kept on the device (keys::kSignedOutBest), so that it
// outlives the application: the record in use starts from it, and a load whose record holds a lower
// best keeps the device's and saves it to the cloud.
class SaveManager : public platform::Component {
public:
    static void Describe(platform::TypeBuilder<SaveManager>& t);

    // The first save manager created, until its object is destroyed.
    static inline platform::Ref<SaveManager> instance;

    CloudVariables State;
    // Raised with the status when a save ends, and when a load ends with bytes that decode.
    platform::Notification<platform::SavedGameStatus> OnSave;
    platform::Notification<platform::SavedGameStatus> OnLoad;

    void SaveToCloud();
    void LoadFromCloud();

    std::vector<std::uint8_t> EncodeState() const;
    // The record the bytes hold, or none (with a log line saying why).
    std::optional<CloudVariables> DecodeState(std::span<const std::uint8_t> bytes) const;
    // "Last save: " and the local date and time in the device language's general format.
    std::string SaveDescription() const;

    void OnCreate() override;

private:
    // The record's part of the run: the new best score, the extra life earned and spent.
    void ListenToTheRun();
    void OnSaveGameOpened(platform::SavedGameStatus status, platform::SavedGameHandle handle);
    void OnSaveCommitted(platform::SavedGameStatus status, platform::SavedGameHandle handle);
    void OnLoadGameOpened(platform::SavedGameStatus status, platform::SavedGameHandle handle);
    void OnSavedDataRead(platform::SavedGameStatus status, std::vector<std::uint8_t> bytes);
    std::int32_t SignedOutBest() const;
    void KeepSignedOutBest(std::int32_t best);
    // After a load that found `cloudBest`: the device's signed-out best when it is higher.
    void KeepTheBetterBest(std::int32_t cloudBest);
};

}  // namespace game
