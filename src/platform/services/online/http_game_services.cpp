#include "platform/services/online/http_game_services.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "protocol/base64.hpp"
#include "protocol/fields.hpp"
#include "protocol/route.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

using Json = nlohmann::json;
using protocol::Base64;
namespace fields = protocol::fields;
namespace routes = protocol::routes;

bool Succeeded(const HttpResponse& r) {
    return r.transport == HttpResponse::Transport::Answered && r.status >= 200 && r.status < 300;
}

SavedGameStatus StatusOf(const HttpResponse& r) {
    switch (r.transport) {
        case HttpResponse::Transport::Unreachable:
        case HttpResponse::Transport::TimedOut: return SavedGameStatus::TimeoutError;
        case HttpResponse::Transport::Failed: return SavedGameStatus::InternalError;
        case HttpResponse::Transport::Answered: break;
    }
    if (r.status >= 200 && r.status < 300) return SavedGameStatus::Success;
    if (r.status == 401) return SavedGameStatus::AuthenticationError;
    if (r.status >= 400 && r.status < 500) return SavedGameStatus::BadInputError;
    return SavedGameStatus::InternalError;
}

std::string TextOf(const Json& json, const char* key) {
    return json.is_object() && json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : "";
}

std::optional<std::int64_t> Integer(const Json& json, const char* key) {
    if (!json.is_object() || !json.contains(key) || !json[key].is_number_integer()) return std::nullopt;
    return json[key].get<std::int64_t>();
}

// A handle from an open or commit answer, or nothing when the answer is not one.
std::optional<SavedGameHandle> HandleOf(const Json& json) {
    const std::optional<std::int64_t> version = Integer(json, fields::kVersion);
    const std::string name = TextOf(json, fields::kName);
    if (!version || name.empty()) return std::nullopt;
    return SavedGameHandle{name, *version, TextOf(json, fields::kDescription)};
}

// An account from a sign-up or redeem answer, or nothing when the answer is not one.
std::optional<AccountFile::Account> AccountOf(const Json& json) {
    AccountFile::Account a{TextOf(json, fields::kPlayerId), TextOf(json, fields::kToken), TextOf(json, fields::kDisplayName), true};
    if (a.playerId.empty() || a.token.empty()) return std::nullopt;
    return a;
}

// The sentence the log gives a failed request: the transport's reason, or the status and the server's
// own one-line error.
std::string FailureOf(const HttpResponse& r, const Json& json) {
    if (r.transport != HttpResponse::Transport::Answered) return r.error;
    const std::string error = TextOf(json, fields::kError);
    return "status " + std::to_string(r.status) + (error.empty() ? "" : ": " + error);
}

}  // namespace

HttpGameServices::HttpGameServices(World& world, ServicesSettings settings, Options options)
    : world(world),
      settings(std::move(settings)),
      options(std::move(options)),
      accounts(this->options.accountFile),
      overlay(world, {}),
      client({this->options.url, this->settings.connectTimeoutMs, this->settings.timeoutMs, this->options.curlLibrary}) {
    if (!client.CanSend()) {
        reachable = false;
        Log::Error("GameServices: the server at " + this->options.url + " cannot be reached: libcurl cannot be loaded (" +
                   client.LoadProblem() + ")");
    }
    if (!accounts.ReadProblem().empty())
        Log::Warning("GameServices: " + accounts.Path().string() + ": " + accounts.ReadProblem() +
                     "; it is left as it is, and a sign-in makes a new account for this run");
    account = accounts.Find(this->options.url);
    world.AddHook(*this);
}

HttpGameServices::~HttpGameServices() { world.RemoveHook(*this); }

bool HttpGameServices::IsValidId(const std::string& id) {
    if (id.empty() || id.size() > 64 || id == "." || id == "..") return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

bool HttpGameServices::IsReachable() const {
    const auto* connectivity = world.FindService<Connectivity>();
    return reachable && !(connectivity && connectivity->offline);
}

void HttpGameServices::Debug(const std::string& line) const {
    if (debugLogging) Log::Info("GameServices: " + line);
}

void HttpGameServices::Soon(std::function<void()> run) { ready.push_back(std::move(run)); }

void HttpGameServices::Input(World&) {
    client.Deliver();
    std::vector<std::function<void()>> due;
    due.swap(ready);
    for (auto& run : due) run();
    if (!reachable && !probing && world.time.unscaledTime >= nextProbe) Probe();
}

void HttpGameServices::Activate() {
    activated = true;
    Probe();
}

// Learns whether the server answers, so that sign-in is refused at once while it cannot be reached.
void HttpGameServices::Probe() {
    const auto* connectivity = world.FindService<Connectivity>();
    if ((connectivity && connectivity->offline) || !client.CanSend()) return;
    probing = true;
    Call(routes::kHealth, {}, nullptr, [this](const HttpResponse&, const Json&) {
        probing = false;
        if (!reachable) nextProbe = world.time.unscaledTime + kProbeInterval;
    });
}

void HttpGameServices::Call(const protocol::Route& route, std::initializer_list<std::string_view> segments, const Json* body,
                            Then then, const std::string& query) {
    Send(route.method, route.Path(segments) + query, body, std::move(then));
}

void HttpGameServices::Send(const char* method, const std::string& path, const Json* body, Then then) {
    const std::string what = std::string(method) + " " + path;
    const auto* connectivity = world.FindService<Connectivity>();
    if (connectivity && connectivity->offline) {
        Soon([then = std::move(then)] {
            HttpResponse cut{HttpResponse::Transport::Unreachable, 0, "", "the game plays offline"};
            then(cut, Json());
        });
        return;
    }
    HttpRequest request{method, path, "", account ? account->token : ""};
    // Text that is not UTF-8 (a description in a legacy locale, say) is replaced rather than refused.
    if (body) request.body = body->dump(-1, ' ', false, Json::error_handler_t::replace);
    client.Send(std::move(request), [this, what, then = std::move(then)](HttpResponse response) {
        Json json = Json::parse(response.body, nullptr, false);
        Observe(what, response, json);
        then(response, json);
    });
}

void HttpGameServices::Observe(const std::string& what, const HttpResponse& response, const Json& json) {
    const bool wasReachable = reachable;
    if (response.transport == HttpResponse::Transport::Answered) reachable = true;
    if (response.transport == HttpResponse::Transport::Unreachable) reachable = false;
    if (reachable != wasReachable)
        Log::Info(reachable ? "GameServices: the server answers again" : "GameServices: the server cannot be reached (" + response.error + ")");
    if (!Succeeded(response) && response.transport != HttpResponse::Transport::Unreachable)
        Log::Info("GameServices: " + what + " failed: " + FailureOf(response, json));
    if (response.transport == HttpResponse::Transport::Answered && response.status == 401 && signIn == SignIn::In) {
        signIn = SignIn::Out;
        Log::Info("GameServices: the server no longer accepts this device's account; signed out");
    }
}

void HttpGameServices::Authenticate(Done completion) {
    if (!activated) throw SignInUnavailable("the game-services platform is not activated");
    if (!IsReachable()) throw SignInUnavailable(kOfflineReason);
    if (signIn == SignIn::In) {
        Soon([completion = std::move(completion)] { completion(true); });
        return;
    }
    waitingForSignIn.push_back(std::move(completion));
    if (signIn == SignIn::Asking) return;  // everyone waiting hears how the one sign-in ends
    signIn = SignIn::Asking;
    if (account && account->remembered) CheckAccount();
    else ShowSignInSheet();
}

void HttpGameServices::ShowSignInSheet() {
    const SystemTexts texts = SystemTexts::Of(world);
    const std::string name = account ? account->displayName : settings.player.In(texts.language());
    ++screensShown;
    overlay.ShowSheet(texts(SystemText::SignInTitle), texts(SystemText::SignInOnlineQuestion, {{fields::kName, name}}),
                      {"SignIn", texts(SystemText::SignInButton), [this] {
                           overlay.Close();
                           if (account) CheckAccount();
                           else CreateAccount();
                       }},
                      ServicesOverlay::Button{"Cancel", texts(SystemText::Cancel), [this] {
                           overlay.Close();
                           Debug("sign-in cancelled");
                           FinishSignIn(false);
                       }},
                      ServicesOverlay::Button{"UseCode", texts(SystemText::HaveTransferCode), [this] {
                           typedCode.clear();
                           ShowCodeEntry(SystemText::TypeTheCode);
                       }});
}

void HttpGameServices::ShowCodeEntry(SystemText message) {
    const SystemTexts texts = SystemTexts::Of(world);
    ++screensShown;
    overlay.ShowKeypad(
        texts(SystemText::TransferCode), kCodeKeys, [this](char key) { TypeCodeKey(key); }, [this] { EraseCodeKey(); },
        {"Redeem", texts(SystemText::SignInButton), [this] { RedeemTransferCode(); }},
        {"Cancel", texts(SystemText::Cancel), [this] {
             if (redeeming) return;  // the answer on its way finishes the sign-in
             overlay.Close();
             Debug("sign-in with a transfer code cancelled");
             FinishSignIn(false);
         }});
    overlay.SetKeypadText(CodeAsShown(), texts(message));
}

std::string HttpGameServices::CodeAsShown() const {
    std::string shown;
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        if (i == kCodeLength / 2) shown += '-';
        shown += i < typedCode.size() ? typedCode[i] : '_';
    }
    return shown;
}

void HttpGameServices::TypeCodeKey(char key) {
    if (redeeming || typedCode.size() >= kCodeLength) return;
    typedCode += key;
    overlay.SetKeypadText(CodeAsShown(), "");
}

void HttpGameServices::EraseCodeKey() {
    if (redeeming || typedCode.empty()) return;
    typedCode.pop_back();
    overlay.SetKeypadText(CodeAsShown(), "");
}

void HttpGameServices::CheckAccount() {
    Call(routes::kMe, {}, nullptr, [this](const HttpResponse& r, const Json& json) {
        if (Succeeded(r)) {
            AccountFile::Account known = *account;
            if (std::string name = TextOf(json, fields::kDisplayName); !name.empty()) known.displayName = name;
            known.remembered = true;
            KeepAccount(std::move(known));
            FinishSignIn(true);
        } else if (StatusOf(r) == SavedGameStatus::AuthenticationError) {
            Log::Info("GameServices: the server does not know this device's account; signing in makes a new one");
            account.reset();
            std::string why;
            if (!accounts.Forget(options.url, &why)) Log::Warning("GameServices: cannot forget the account: " + why);
            ShowSignInSheet();
        } else {
            FinishSignIn(false);
        }
    });
}

void HttpGameServices::CreateAccount() {
    // The server keeps the name as it is first given: in the language the player then reads.
    const Json body = {{fields::kDisplayName, settings.player.In(SystemTexts::Of(world).language())}};
    Call(routes::kCreateAccount, {}, &body, [this](const HttpResponse& r, const Json& json) {
        std::optional<AccountFile::Account> created = Succeeded(r) ? AccountOf(json) : std::nullopt;
        if (Succeeded(r) && !created) Log::Info("GameServices: the server's new account has no player id or token");
        if (created) KeepAccount(std::move(*created));
        FinishSignIn(created.has_value());
    });
}

void HttpGameServices::RedeemTransferCode() {
    if (redeeming) return;
    if (typedCode.size() != kCodeLength) {
        overlay.SetKeypadText(CodeAsShown(), SystemTexts::Of(world)(SystemText::CodeLength, {{"count", std::to_string(kCodeLength)}}));
        return;
    }
    redeeming = true;
    overlay.SetKeypadText(CodeAsShown(), SystemTexts::Of(world)(SystemText::SigningIn));
    const Json body = {{fields::kCode, CodeAsShown()}};
    Call(routes::kRedeemTransferCode, {}, &body, [this](const HttpResponse& r, const Json& json) {
        redeeming = false;
        std::optional<AccountFile::Account> redeemed = Succeeded(r) ? AccountOf(json) : std::nullopt;
        if (redeemed) {
            Log::Info("GameServices: this device is now signed in to the account of the transfer code");
            typedCode.clear();
            overlay.Close();
            KeepAccount(std::move(*redeemed));
            FinishSignIn(true);
            return;
        }
        // The player is still on the keypad: the message says what to do, and Cancel ends the sign-in.
        if (r.transport != HttpResponse::Transport::Answered) {
            ShowCodeEntry(SystemText::ServerUnreachableTryAgain);
        } else if (r.status == 404) {
            Log::Info("GameServices: the transfer code was not accepted (mistyped, spent or expired)");
            typedCode.clear();
            ShowCodeEntry(SystemText::CodeNotAccepted);
        } else {
            ShowCodeEntry(r.status == 429 ? SystemText::TooManyTries : SystemText::CannotSignInNow);
        }
    });
}

void HttpGameServices::KeepAccount(AccountFile::Account signedIn) {
    account = std::move(signedIn);
    std::string why;
    if (!accounts.Store(options.url, *account, &why))
        Log::Warning("GameServices: cannot keep the account on this device (" + why + "); it lasts until the game ends");
}

void HttpGameServices::FinishSignIn(bool success) {
    signIn = success ? SignIn::In : SignIn::Out;
    if (success) Debug("signed in as " + account->displayName);
    std::vector<Done> waiting;
    waiting.swap(waitingForSignIn);
    Soon([success, waiting = std::move(waiting)] {
        for (const Done& done : waiting) done(success);
    });
}

void HttpGameServices::SignOut() {
    if (signIn != SignIn::In) return;
    signIn = SignIn::Out;
    if (account) {
        AccountFile::Account kept = *account;
        kept.remembered = false;
        KeepAccount(std::move(kept));
    }
    Debug("signed out");
}

std::string HttpGameServices::Refusal(const std::string& id) const {
    if (signIn != SignIn::In) return "no user is signed in";
    if (!IsReachable()) return kOfflineReason;
    if (!IsValidId(id)) return "\"" + id + "\" is not an identifier the server accepts";
    return "";
}

void HttpGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, Done completion) {
    std::string refusal = Refusal(leaderboardId);
    if (refusal.empty() && score < 0) refusal = "a score cannot be negative";
    if (!refusal.empty()) {
        Log::Info("GameServices: score " + std::to_string(score) + " refused: " + refusal);
        Soon([completion = std::move(completion)] { completion(false); });
        return;
    }
    const Json body = {{fields::kScore, score}};
    Call(routes::kReportScore, {leaderboardId}, &body,
         [this, leaderboardId, score, completion = std::move(completion)](const HttpResponse& r, const Json& json) {
             if (Succeeded(r))
                 Debug("score " + std::to_string(score) + " reported to " + leaderboardId + " (best " +
                       std::to_string(Integer(json, fields::kBest).value_or(score)) + ")");
             completion(Succeeded(r));
         });
}

void HttpGameServices::ReportProgress(const std::string& achievementId, double progress, Done completion) {
    if (std::string refusal = Refusal(achievementId); !refusal.empty()) {
        Log::Info("GameServices: achievement progress refused: " + refusal);
        Soon([completion = std::move(completion)] { completion(false); });
        return;
    }
    // The server keeps only whether an achievement is unlocked; progress short of it changes nothing.
    if (progress < 100.0) {
        Soon([completion = std::move(completion)] { completion(true); });
        return;
    }
    Call(routes::kUnlockAchievement, {achievementId}, nullptr,
         [completion = std::move(completion)](const HttpResponse& r, const Json&) { completion(Succeeded(r)); });
}

void HttpGameServices::IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done completion) {
    std::string refusal = Refusal(achievementId);
    if (refusal.empty() && steps <= 0) refusal = "steps must be positive";
    if (!refusal.empty()) {
        Log::Info("GameServices: achievement increment refused: " + refusal);
        Soon([completion = std::move(completion)] { completion(false); });
        return;
    }
    const Json body = {{fields::kSteps, steps}};
    Call(routes::kIncrementAchievement, {achievementId}, &body,
         [completion = std::move(completion)](const HttpResponse& r, const Json&) { completion(Succeeded(r)); });
}

void HttpGameServices::ShowLoading(const std::string& title) {
    const SystemTexts texts = SystemTexts::Of(world);
    ++screensShown;
    overlay.ShowList(title, {{texts(SystemText::Loading), "", false}}, {"Close", texts(SystemText::Close), [this] { overlay.Close(); }});
}

void HttpGameServices::ShowRowsIfStillShown(std::uint64_t screen, const std::string& title,
                                            const std::vector<ServicesOverlay::Row>& rows, bool offerTransferCode) {
    if (screen != screensShown || !overlay.IsShown()) return;
    const SystemTexts texts = SystemTexts::Of(world);
    std::optional<ServicesOverlay::Button> transfer;
    if (offerTransferCode)
        transfer = ServicesOverlay::Button{"TransferCode", texts(SystemText::TransferCode), [this] { ShowTransferCode(); }};
    overlay.ShowList(title, rows, {"Close", texts(SystemText::Close), [this] { overlay.Close(); }}, std::move(transfer));
}

void HttpGameServices::ShowLeaderboards() {
    if (signIn != SignIn::In || !IsReachable()) {
        Log::Info(std::string("GameServices: cannot show the leaderboard: ") +
                  (signIn == SignIn::In ? kOfflineReason : "no user is signed in"));
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    const std::string title =
        settings.leaderboards.size() == 1 ? settings.leaderboards[0].name.In(texts.language()) : texts(SystemText::Leaderboards);
    ShowLoading(title);
    const std::uint64_t screen = screensShown;
    // Each board's rows, filled in as its answer comes; the screen is drawn once every board has answered.
    struct Gathered {
        std::vector<std::vector<ServicesOverlay::Row>> boards;
        std::size_t answered = 0;
    };
    auto gathered = std::make_shared<Gathered>();
    gathered->boards.resize(settings.leaderboards.size());
    if (settings.leaderboards.empty()) ShowRowsIfStillShown(screen, title, {});
    auto boardDone = [this, gathered, screen, title] {
        if (++gathered->answered < gathered->boards.size()) return;
        std::vector<ServicesOverlay::Row> all;
        for (auto& boardRows : gathered->boards) all.insert(all.end(), boardRows.begin(), boardRows.end());
        ShowRowsIfStillShown(screen, title, all);
    };
    for (std::size_t b = 0; b < settings.leaderboards.size(); ++b) {
        const ServicesSettings::Entry board = settings.leaderboards[b];
        auto answer = [this, gathered, b, board, boardDone, texts](const HttpResponse& r, const Json& json) {
            auto& rows = gathered->boards[b];
            if (settings.leaderboards.size() > 1) rows.push_back({board.name.In(texts.language()), "", false});
            const std::size_t before = rows.size();
            const bool listed = AddLeaderboardRows(rows, json);
            if (!Succeeded(r)) rows.push_back({texts(SystemText::ServerUnreachable), "", false});
            else if (rows.size() == before) rows.push_back({texts(SystemText::NoScores), "", false});
            if (!Succeeded(r) || listed) {
                boardDone();
                return;
            }
            // Below the top rows, the player's own row still shows where they stand.
            Call(
                routes::kScoresAround, {board.id}, nullptr,
                [this, gathered, b, boardDone](const HttpResponse&, const Json& around) {
                    AddLeaderboardRows(gathered->boards[b], around);
                    boardDone();
                },
                std::string("?") + fields::kSpan + "=0");
        };
        if (!IsValidId(board.id)) {
            Soon([answer] { answer(HttpResponse{}, Json()); });
            continue;
        }
        Call(routes::kTopScores, {board.id}, nullptr, std::move(answer),
             std::string("?") + fields::kLimit + "=" + std::to_string(kShownRows));
    }
}

bool HttpGameServices::AddLeaderboardRows(std::vector<ServicesOverlay::Row>& rows, const Json& json) const {
    const Json entries = json.is_object() && json.contains(fields::kEntries) && json[fields::kEntries].is_array() ? json[fields::kEntries] : Json::array();
    bool players = false;
    for (const Json& e : entries) {
        const bool own = TextOf(e, fields::kPlayerId) == PlayerId();
        players = players || own;
        rows.push_back({std::to_string(Integer(e, fields::kRank).value_or(0)) + ". " + TextOf(e, fields::kDisplayName),
                        std::to_string(Integer(e, fields::kScore).value_or(0)), own});
    }
    return players;
}

void HttpGameServices::ShowAchievements() {
    if (signIn != SignIn::In || !IsReachable()) {
        Log::Info(std::string("GameServices: cannot show the achievements: ") +
                  (signIn == SignIn::In ? kOfflineReason : "no user is signed in"));
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    const std::string title = texts(SystemText::Achievements);
    ShowLoading(title);
    const std::uint64_t screen = screensShown;
    Call(routes::kAchievements, {}, nullptr, [this, screen, texts, title](const HttpResponse& r, const Json& json) {
        std::vector<ServicesOverlay::Row> rows;
        if (!Succeeded(r)) {
            ShowRowsIfStillShown(screen, title, {{texts(SystemText::ServerUnreachable), "", false}}, false);
            return;
        }
        const Json list = json.is_object() && json.contains(fields::kAchievements) && json[fields::kAchievements].is_array() ? json[fields::kAchievements] : Json::array();
        for (const ServicesSettings::Entry& a : settings.achievements) {
            bool unlocked = false;
            for (const Json& entry : list)
                if (TextOf(entry, fields::kId) == a.id) unlocked = entry.contains(fields::kUnlocked) && entry[fields::kUnlocked] == true;
            rows.push_back({a.name.In(texts.language()), texts(unlocked ? SystemText::Unlocked : SystemText::Locked), false,
                            a.description.In(texts.language())});
        }
        if (rows.empty()) rows.push_back({texts(SystemText::NoAchievements), "", false});
        ShowRowsIfStillShown(screen, title, rows, false);
    });
}

void HttpGameServices::ShowTransferCode() {
    if (signIn != SignIn::In) {
        Log::Info("GameServices: cannot make a transfer code: no user is signed in");
        return;
    }
    const SystemTexts texts = SystemTexts::Of(world);
    ++screensShown;
    const std::uint64_t screen = screensShown;
    ServicesOverlay::Button close{"Close", texts(SystemText::Close), [this] { overlay.Close(); }};
    overlay.ShowSheet(texts(SystemText::TransferCode), texts(SystemText::AskingForCode), close);
    Call(routes::kCreateTransferCode, {}, nullptr, [this, screen, close, texts](const HttpResponse& r, const Json& json) {
        if (screen != screensShown || !overlay.IsShown()) return;
        const std::string code = TextOf(json, fields::kCode);
        const std::int64_t minutes = std::max<std::int64_t>(1, Integer(json, fields::kExpiresInSeconds).value_or(600) / 60);
        // The code is shown to the player only; the log never holds it.
        overlay.ShowSheet(texts(SystemText::TransferCode),
                          Succeeded(r) && !code.empty()
                              ? texts(SystemText::CodeToType, {{fields::kCode, code}, {"minutes", std::to_string(minutes)}})
                              : texts(SystemText::CannotMakeCode),
                          close);
    });
}

void HttpGameServices::OpenSavedGame(const std::string& name, DataSource, ConflictResolutionStrategy strategy,
                                     Opened completion) {
    const SavedGameStatus refusal = !savedGames || !IsValidId(name) ? SavedGameStatus::BadInputError
                                    : signIn != SignIn::In          ? SavedGameStatus::AuthenticationError
                                                                    : SavedGameStatus::Success;
    if (refusal != SavedGameStatus::Success) {
        Debug("cannot open the saved game \"" + name + "\": " + ToString(refusal));
        Soon([refusal, completion = std::move(completion)] { completion(refusal, {}); });
        return;
    }
    const Json body = {{fields::kStrategy, protocol::NameOf(strategy)}};
    Call(routes::kOpenSave, {name}, &body, [completion = std::move(completion)](const HttpResponse& r, const Json& json) {
        SavedGameStatus status = StatusOf(r);
        std::optional<SavedGameHandle> handle = status == SavedGameStatus::Success ? HandleOf(json) : std::nullopt;
        if (status == SavedGameStatus::Success && !handle) status = SavedGameStatus::InternalError;
        completion(status, handle.value_or(SavedGameHandle{}));
    });
}

void HttpGameServices::ReadSavedData(const SavedGameHandle& handle, Read completion) {
    const SavedGameStatus refusal = !handle.IsOpen() || !IsValidId(handle.name) ? SavedGameStatus::BadInputError
                                    : signIn != SignIn::In                      ? SavedGameStatus::AuthenticationError
                                                                                : SavedGameStatus::Success;
    if (refusal != SavedGameStatus::Success) {
        Soon([refusal, completion = std::move(completion)] { completion(refusal, {}); });
        return;
    }
    Call(routes::kReadSaveVersion, {handle.name, std::to_string(handle.version)}, nullptr,
         [completion = std::move(completion)](const HttpResponse& r, const Json& json) {
             SavedGameStatus status = StatusOf(r);
             std::optional<std::vector<std::uint8_t>> bytes;
             if (status == SavedGameStatus::Success) bytes = Base64::Decode(TextOf(json, fields::kData));
             if (status == SavedGameStatus::Success && !bytes) status = SavedGameStatus::InternalError;
             completion(status, bytes.value_or(std::vector<std::uint8_t>()));
         });
}

void HttpGameServices::CommitUpdate(const SavedGameHandle& handle, const std::string& description,
                                    std::vector<std::uint8_t> bytes, Opened completion) {
    const SavedGameStatus refusal = !handle.IsOpen() || !IsValidId(handle.name) ? SavedGameStatus::BadInputError
                                    : signIn != SignIn::In                      ? SavedGameStatus::AuthenticationError
                                                                                : SavedGameStatus::Success;
    if (refusal != SavedGameStatus::Success) {
        Debug("cannot commit the saved game \"" + handle.name + "\": " + ToString(refusal));
        Soon([refusal, handle, completion = std::move(completion)] { completion(refusal, handle); });
        return;
    }
    // The game keeps no play time of its own; a version reports how long this start of the game has
    // run, so that of two devices saving at once the one played longer wins under UseLongestPlaytime.
    const auto playedMillis = static_cast<std::int64_t>(world.time.unscaledTime * 1000.0);
    const Json body = {{fields::kVersion, handle.version}, {fields::kDescription, description}, {fields::kData, Base64::Encode(bytes)},
                       {fields::kPlayedMillis, playedMillis}};
    Call(routes::kCommitSave, {handle.name}, &body,
         [this, handle, completion = std::move(completion)](const HttpResponse& r, const Json& json) {
             SavedGameStatus status = StatusOf(r);
             std::optional<SavedGameHandle> committed = status == SavedGameStatus::Success ? HandleOf(json) : std::nullopt;
             if (status == SavedGameStatus::Success && !committed) status = SavedGameStatus::InternalError;
             if (!committed) {
                 completion(status, handle);
                 return;
             }
             const bool conflict = json.contains(fields::kConflict) && json[fields::kConflict] == true;
             Debug("saved game \"" + handle.name + "\" committed as version " + std::to_string(committed->version) +
                   (conflict ? ", beside a version committed since it was opened" : ""));
             completion(status, *committed);
         });
}

}  // namespace platform
