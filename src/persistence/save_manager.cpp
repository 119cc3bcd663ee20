#include "persistence/save_manager.hpp"

#include "events/run_events.hpp"
#include "locale/locale.hpp"
#include "persistence/play_games_script.hpp"
#include "persistence/preference_keys.hpp"
#include "persistence/record_codec.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/struct_fields.hpp"
#include "platform/data/type_builder.hpp"
#include "platform/device/device.hpp"
#include "platform/services/game_services.hpp"
#include "platform/store/preference_store.hpp"

#include <algorithm>
#include <ctime>

namespace game {

using platform::SavedGameHandle;
using platform::SavedGameStatus;

void SaveManager::Describe(platform::TypeBuilder<SaveManager>& t) {
    t.State("State", &SaveManager::State)
        .Handler("SaveToCloud", &SaveManager::SaveToCloud)
        .Handler("LoadFromCloud", &SaveManager::LoadFromCloud);
}

// Only the record in use follows the run: a later save manager's record is no one's.
void SaveManager::OnCreate() {
    if (instance) return;
    instance = this;
    State.Highscore = SignedOutBest();
    ListenToTheRun();
}

// Heard before the gateway, which the essentials create after this manager: the record holds the new
// value when the save is asked for.
void SaveManager::ListenToTheRun() {
    RunEvents& events = RunEvents::Of(world());
    events.newBest.Subscribe(*this, [this](std::int32_t best) {
        State.Highscore = best;
        // Signed out, the gateway's save does nothing: the device keeps the best instead.
        if (!PlayGamesScript::Instance || !PlayGamesScript::Instance->IsUserLoggedIn()) KeepSignedOutBest(best);
    });
    events.runOver.Subscribe(*this, [this] { State.extraLife = 0; });
    events.rewardEarned.Subscribe(*this, [this] { State.extraLife = 1; });
}

std::vector<std::uint8_t> SaveManager::EncodeState() const { return RecordCodec::Encode(State); }

std::optional<CloudVariables> SaveManager::DecodeState(std::span<const std::uint8_t> bytes) const {
    RecordCodec::Decoded decoded = RecordCodec::Decode(bytes);
    if (!decoded.record) platform::Log::Info("SaveManager: the saved game holds no record (" + decoded.error + ")");
    return decoded.record;
}

// Short date, a space, long time: "12/30/2026 4:05:09 PM" in English, "30/12/2026 16:05:09" in Portuguese.
std::string SaveManager::SaveDescription() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const bool portuguese = Locale::SpeaksPortuguese(world().GetOrAddService<platform::Device>());
    char text[64];
    if (portuguese) {
        std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    } else {
        const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    }
    return std::string("Last save: ") + text;
}

// Without a gateway there is no saved game to open: the flow ends as an open that failed.
void SaveManager::SaveToCloud() {
    if (!PlayGamesScript::Instance) {
        OnSave.Raise(SavedGameStatus::InternalError);
        return;
    }
    platform::Ref<SaveManager> self(this);
    PlayGamesScript::Instance->OpenCloudSave([self](SavedGameStatus status, SavedGameHandle handle) {
        if (self) self->OnSaveGameOpened(status, std::move(handle));
    });
}

void SaveManager::OnSaveGameOpened(SavedGameStatus status, SavedGameHandle handle) {
    if (status != SavedGameStatus::Success) {
        OnSave.Raise(status);
        return;
    }
    platform::Ref<SaveManager> self(this);
    platform::GameServices::Of(world()).CommitUpdate(
        handle, SaveDescription(), EncodeState(), [self](SavedGameStatus committed, SavedGameHandle updated) {
            if (self) self->OnSaveCommitted(committed, std::move(updated));
        });
}

void SaveManager::OnSaveCommitted(SavedGameStatus status, SavedGameHandle) { OnSave.Raise(status); }

void SaveManager::LoadFromCloud() {
    if (!PlayGamesScript::Instance) {
        OnLoad.Raise(SavedGameStatus::InternalError);
        return;
    }
    platform::Ref<SaveManager> self(this);
    PlayGamesScript::Instance->OpenCloudSave([self](SavedGameStatus status, SavedGameHandle handle) {
        if (self) self->OnLoadGameOpened(status, std::move(handle));
    });
}

void SaveManager::OnLoadGameOpened(SavedGameStatus status, SavedGameHandle handle) {
    if (status != SavedGameStatus::Success) {
        OnLoad.Raise(status);
        return;
    }
    platform::Ref<SaveManager> self(this);
    platform::GameServices::Of(world()).ReadSavedData(handle, [self](SavedGameStatus read, std::vector<std::uint8_t> bytes) {
        if (self) self->OnSavedDataRead(read, std::move(bytes));
    });
}

// Decoded whatever the status: bytes that are a record replace State; any others leave it as it was
// and raise nothing. Either way a best kept on the device is not lost to a lower one from the cloud.
void SaveManager::OnSavedDataRead(SavedGameStatus status, std::vector<std::uint8_t> bytes) {
    std::optional<CloudVariables> record = DecodeState(bytes);
    if (record) State = *record;
    KeepTheBetterBest(record ? record->Highscore : 0);
    if (record) OnLoad.Raise(status);
}

std::int32_t SaveManager::SignedOutBest() const {
    return platform::PreferenceStore::Of(world()).GetInt(keys::kSignedOutBest, 0);
}

void SaveManager::KeepSignedOutBest(std::int32_t best) {
    if (best > SignedOutBest()) platform::PreferenceStore::Of(world()).SetInt(keys::kSignedOutBest, best);
}

// The saved game gets the better best at once, as the save after a new best would, rather than at the
// end of the next run. A saved game without a record counts as a best of 0.
void SaveManager::KeepTheBetterBest(std::int32_t cloudBest) {
    const std::int32_t kept = SignedOutBest();
    if (kept <= cloudBest) return;
    State.Highscore = std::max(State.Highscore, kept);
    if (PlayGamesScript::Instance) PlayGamesScript::Instance->Save();
}

}  // namespace game
