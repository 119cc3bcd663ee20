#pragma once

#include "platform/core/frame_hook.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/services/online/http_client.hpp"
#include "platform/services/services_overlay.hpp"
#include "platform/services/services_settings.hpp"
#include "protocol/route.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The game-services platform of an online server that many players share (swerve-server's JSON API, whose
// routes and names are the protocol library's).
// Requests go out one after another on HttpClient's worker thread; every completion is delivered on
// the main thread in the Input phase of a frame, never inside the call that asked for it. The first
// sign-in on a device asks the player on a sheet and creates an account; its token is kept in the data
// folder (AccountFile) and later sign-ins use it without asking. A transfer code, shown from the
// leaderboard screen, signs a second device in to the same account: its sign-in sheet offers a keypad
// to type the code on.
//
// Failures: a server that refuses the connection or cannot be found makes the platform unreachable
// (sign-in cannot be asked for, requests fail) until a health probe gets an answer again; a timeout
// fails the request with TimeoutError; a 401 with AuthenticationError, another 4xx with BadInputError
// and a 5xx with InternalError. Saved games are always read from the server. Without libcurl the
// server cannot be reached for the whole run: one error says so, and nothing is probed.
class HttpGameServices : public GameServices, public FrameHook {
public:
    struct Options {
        std::string url;                    // the server, without a trailing '/'
        std::filesystem::path accountFile;  // empty: the account lasts for this run only
        std::string curlLibrary = HttpClient::kCurlLibrary;
    };

    // Seconds of unscaled time between health probes while the server cannot be reached.
    static constexpr double kProbeInterval = 5.0;
    // Rows of each leaderboard on its screen.
    static constexpr int kShownRows = 10;
    // The characters of transfer codes, which leave out those easily misread (0 and O, 1 and I), and
    // how many a code has; it is shown and typed as two groups of four: "K7QX-2M9P".
    static constexpr const char* kCodeKeys = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr std::size_t kCodeLength = 8;

    HttpGameServices(World& world, ServicesSettings settings, Options options);
    ~HttpGameServices() override;
    HttpGameServices(const HttpGameServices&) = delete;
    HttpGameServices& operator=(const HttpGameServices&) = delete;

    void Configure(bool savedGames) override { this->savedGames = savedGames; }
    void SetDebugLogging(bool on) override { debugLogging = on; }
    void Activate() override;

    void Authenticate(Done completion) override;
    bool IsAuthenticated() const override { return signIn == SignIn::In; }
    void SignOut() override;
    bool IsReachable() const override;

    void ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) override;
    void ReportProgress(const std::string& achievementId, double progress, Done completion) override;
    void IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;

    void OpenSavedGame(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                       Opened completion) override;
    void ReadSavedData(const SavedGameHandle& handle, Read completion) override;
    void CommitUpdate(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                      Opened completion) override;

    // Delivers the answers that have come and the completions that are due.
    void Input(World&) override;

    // Asks the server for a code that signs another device in to this account, and shows it on a sheet.
    void ShowTransferCode();

    void SetLook(ServicesOverlay::Look look) { overlay.SetLook(std::move(look)); }
    bool IsScreenShown() const { return overlay.IsShown(); }
    // Requests not yet answered and completions not yet delivered.
    std::size_t PendingCompletions() const { return client.Outstanding() + ready.size(); }
    // The signed-in account's id on the server, or empty.
    std::string PlayerId() const { return account ? account->playerId : ""; }

    // Leaderboard, achievement and saved-game names the server accepts: 1 to 64 of A-Z a-z 0-9 _ . -,
    // and not "." or "..", which would change the request's path.
    static bool IsValidId(const std::string& id);

private:
    enum class SignIn { Out, Asking, In };
    using Json = nlohmann::json;
    using Then = std::function<void(const HttpResponse&, const Json&)>;

    // Sends a request to the route, its "{}"s filled by `segments` and `query` after them; `then` runs
    // on the main thread with the answer and its body (discarded when it is not JSON). Offline, it
    // fails without touching the network.
    void Call(const protocol::Route& route, std::initializer_list<std::string_view> segments, const Json* body, Then then,
              const std::string& query = "");
    void Send(const char* method, const std::string& path, const Json* body, Then then);
    void Observe(const std::string& what, const HttpResponse& response, const Json& json);
    // Runs at the next Input.
    void Soon(std::function<void()> run);
    void Debug(const std::string& line) const;
    void Probe();

    void ShowSignInSheet();
    void CheckAccount();
    void CreateAccount();
    void ShowCodeEntry(SystemText message);
    void TypeCodeKey(char key);
    void EraseCodeKey();
    void RedeemTransferCode();
    // The code typed so far, in its two groups, with '_' for what is still to come.
    std::string CodeAsShown() const;
    void KeepAccount(AccountFile::Account signedIn);
    void FinishSignIn(bool success);
    // Why a request for that id cannot be made now, or empty.
    std::string Refusal(const std::string& id) const;
    void ShowLoading(const std::string& title);
    // Appends a row for each entry of a leaderboard answer; true when one of them is the player's.
    bool AddLeaderboardRows(std::vector<ServicesOverlay::Row>& rows, const Json& json) const;
    // A leaderboard screen offers a transfer code under its rows; the achievements screen does not.
    void ShowRowsIfStillShown(std::uint64_t screen, const std::string& title, const std::vector<ServicesOverlay::Row>& rows,
                              bool offerTransferCode = true);

    World& world;
    ServicesSettings settings;
    Options options;
    AccountFile accounts;
    std::optional<AccountFile::Account> account;
    ServicesOverlay overlay;
    std::vector<std::function<void()>> ready;
    std::vector<Done> waitingForSignIn;
    SignIn signIn = SignIn::Out;
    std::string typedCode;
    bool redeeming = false;
    bool savedGames = false;
    bool debugLogging = false;
    bool activated = false;
    bool reachable = true;
    bool probing = false;
    double nextProbe = 0;
    std::uint64_t screensShown = 0;  // answers for a screen that was closed or replaced are dropped
    // Last, so that it goes first: no answer arrives while the rest is being taken apart.
    HttpClient client;
};

}  // namespace platform
