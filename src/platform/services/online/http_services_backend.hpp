#pragma once

#include "platform/device/system_texts.hpp"
#include "platform/services/online/account_file.hpp"
#include "platform/services/online/http_client.hpp"
#include "platform/services/services_backend.hpp"
#include "platform/services/services_settings.hpp"
#include "protocol/route.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The backend of an online server that many players share (swerve-server's JSON API, whose routes and
// names are the protocol library's). Requests go out one after another on HttpClient's worker thread;
// their answers are delivered in Poll. The first sign-in on a device asks the player on a sheet and
// creates an account; its token is kept in the data folder (AccountFile) and later sign-ins use it
// without asking. A transfer code, shown from the leaderboard screen, signs a second device in to the
// same account: its sign-in sheet offers a keypad to type the code on.
//
// Failures: a server that refuses the connection or cannot be found makes the backend unreachable
// (sign-in cannot be asked for, requests fail) until a health probe gets an answer again; a timeout
// fails the request with TimeoutError; a 401 with AuthenticationError, another 4xx with BadInputError
// and a 5xx with InternalError. Saved games are always read from the server. Without libcurl the
// server cannot be reached for the whole run: one error says so, and nothing is probed.
class HttpServicesBackend : public ServicesBackend {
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

    // The settings' request limits; the rest is read from the front's settings once attached.
    HttpServicesBackend(const ServicesSettings& settings, Options options);
    HttpServicesBackend(const HttpServicesBackend&) = delete;
    HttpServicesBackend& operator=(const HttpServicesBackend&) = delete;

    void Attach(GameServicesFront& owner) override { front = &owner; }
    double Latency() const override { return 0; }
    bool Reachable() const override { return reachable; }
    void Activate() override { Probe(); }
    void Poll() override;
    std::size_t Outstanding() const override { return client.Outstanding(); }

    void SignIn(Done done) override;
    std::string PlayerName() const override;
    bool SignOut(bool wasSignedIn) override;

    std::string RefuseScore(const std::string& leaderboardId, std::int64_t score) const override;
    std::string RefuseAchievement(const std::string& achievementId) const override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score, Reported done) override;
    void Unlock(const std::string& achievementId, Done done) override;
    void Increment(const std::string& achievementId, std::int32_t steps, Done done) override;
    void ReadLeaderboard(const std::string& leaderboardId, Standings done) override;
    void ReadAchievements(Unlocked done) override;
    std::optional<ScreenButton> LeaderboardButton() override;

    bool AcceptsName(const std::string& name) const override { return IsValidId(name); }
    void Open(const std::string& name, DataSource source, ConflictResolutionStrategy strategy, Opened done) override;
    void ReadData(const SavedGameHandle& handle, Read done) override;
    void Commit(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                Committed done) override;

    // Asks the server for a code that signs another device in to this account, and shows it on a sheet.
    void ShowTransferCode();
    // The signed-in account's id on the server, or empty.
    std::string PlayerId() const { return account ? account->playerId : ""; }

    // Leaderboard, achievement and saved-game names the server accepts: 1 to 64 of A-Z a-z 0-9 _ . -,
    // and not "." or "..", which would change the request's path.
    static bool IsValidId(const std::string& id);

private:
    using Json = nlohmann::json;
    using Then = std::function<void(const HttpResponse&, const Json&)>;

    // Sends a request to the route, its "{}"s filled by `segments` and `query` after them; `then` runs
    // on the main thread with the answer and its body (discarded when it is not JSON). A success answer
    // without the members the route's callers read is handed on as a failed transport, already logged.
    // Offline, it fails without touching the network.
    void Call(const protocol::Route& route, std::initializer_list<std::string_view> segments, const Json* body, Then then,
              const std::string& query = "");
    void Send(const char* method, const std::string& path, std::vector<const char*> expected, const Json* body, Then then);
    // Logs a failed request in one line (`unusable`: why a success answer cannot be used) and follows
    // whether the server answers.
    void Observe(const std::string& what, const HttpResponse& response, const Json& json, const std::string& unusable);
    // Runs at the front's next delivery.
    void Soon(std::function<void()> run);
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
    // The rows of a top or around answer.
    std::vector<Standing> StandingsOf(const Json& json) const;

    GameServicesFront* front = nullptr;
    Options options;
    AccountFile accounts;
    std::optional<AccountFile::Account> account;
    // The server answered 401 to the account: the next sign-in makes a new one, which replaces it.
    bool accountRefused = false;
    Done signingIn;  // the sign-in under way
    std::string typedCode;
    bool redeeming = false;
    bool reachable = true;
    bool probing = false;
    double nextProbe = 0;
    // Last, so that it goes first: no answer arrives while the rest is being taken apart.
    HttpClient client;
};

}  // namespace platform
