/*
 * Turns game-services operations into HTTP requests with JSON bodies, and the answers into the
 * callbacks the front waits for. Requests go through Call to Send; when Poll delivers an answer,
 * Observe first updates what is known about the server, then the caller's callback runs. Sign-in
 * keeps its callback in signingIn across sheets, keypad and requests until FinishSignIn takes it
 * out. The account and accountRefused decide which token Send attaches. Sending needs front to be
 * set, which the constructor does not do.
 */
#include "platform/services/online/http_services_backend.hpp"

#include "platform/core/connectivity.hpp"
#include "platform/core/time.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/system_texts.hpp"
#include "platform/services/game_services_front.hpp"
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

// A redirect counts as a failure too, since the client does not follow it.
bool Succeeded(const HttpResponse& r) {
    return r.transport == HttpResponse::Transport::Answered && r.status >= 200 && r.status < 300;
}

// Checks 401 before the general 4xx range, so that a refused token is told apart from bad input.
// For example 404 and 429 give BadInputError, while 302 and 500 give InternalError.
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

// A missing member, a null and a number give the same empty text, so callers need to test for
// emptiness only.
std::string TextOf(const Json& json, const char* key) {
    return json.is_object() && json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : "";
}

// A number written with a fraction, such as 3.0, is not an integer to the JSON library and gives
// nothing.
std::optional<std::int64_t> Integer(const Json& json, const char* key) {
    if (!json.is_object() || !json.contains(key) || !json[key].is_number_integer()) return std::nullopt;
    return json[key].get<std::int64_t>();
}

// A handle from an open or commit answer, or nothing when the answer is not one.
std::optional<SavedGameHandle> HandleOf(const Json& json) {
    const std::optional<std::int64_t> version = Integer(json, fields::kVersion);
    const std::string name = TextOf(json, fields::kName);
    if (!version || name.empty()) return std::nullopt;
    // The description is optional: without one the handle is still valid and carries empty text.
    return SavedGameHandle{name, *version, TextOf(json, fields::kDescription)};
}

// An account from a sign-up or redeem answer, or nothing when the answer is not one.
std::optional<AccountFile::Account> AccountOf(const Json& json) {
    AccountFile::Account a{TextOf(json, fields::kPlayerId), TextOf(json, fields::kToken), TextOf(json, fields::kDisplayName), true};
    if (a.playerId.empty() || a.token.empty()) return std::nullopt;
    return a;
}

// The members without which a success answer of the route cannot be used, by the protocol's names: a
// 2xx whose body lacks one (an error page, a proxy's greeting) is a failure like any other.
std::vector<const char*> ExpectedMembers(const protocol::Route& route) {
    const auto is = [&route](const protocol::Route& other) {
        // Routes are told apart by the text of their method and shape. Wrapping them in
        // string_view compares the characters, where comparing the plain pointers would compare
        // addresses.
        return std::string_view(route.method) == other.method && std::string_view(route.shape) == other.shape;
    };
    if (is(routes::kHealth)) return {fields::kOk};
    if (is(routes::kCreateAccount) || is(routes::kRedeemTransferCode)) return {fields::kPlayerId, fields::kToken};
    if (is(routes::kMe)) return {fields::kPlayerId};
    if (is(routes::kCreateTransferCode)) return {fields::kCode};
    if (is(routes::kReportScore)) return {fields::kBest};
    if (is(routes::kTopScores) || is(routes::kScoresAround)) return {fields::kEntries};
    if (is(routes::kUnlockAchievement) || is(routes::kIncrementAchievement)) return {fields::kUnlocked};
    if (is(routes::kAchievements)) return {fields::kAchievements};
    if (is(routes::kOpenSave) || is(routes::kCommitSave)) return {fields::kName, fields::kVersion};
    if (is(routes::kReadSaveVersion)) return {fields::kData};
    // For a route not listed above, the answer only has to be a JSON object.
    return {};
}

// Why a success answer cannot be used, or empty when it can.
std::string UnusableAnswer(const Json& json, const std::vector<const char*>& expected) {
    if (!json.is_object()) return "the answer is not a JSON object";
    // Only presence is tested here. A member of the wrong type passes, so the callbacks still
    // check the types of what they read.
    for (const char* member : expected)
        if (!json.contains(member) || json[member].is_null()) return std::string("the answer has no \"") + member + "\"";
    return "";
}

// The sentence the log gives a failed request: the transport's reason, or the status and the server's
// own one-line error.
std::string FailureOf(const HttpResponse& r, const Json& json) {
    if (r.transport != HttpResponse::Transport::Answered) return r.error;
    const std::string error = TextOf(json, fields::kError);
    return "status " + std::to_string(r.status) + (error.empty() ? "" : ": " + error);
}

}  // namespace

// The parameter is moved from by the first initialiser, so later uses go through this->options.
// Options must therefore be initialised before the account file and the client.
HttpServicesBackend::HttpServicesBackend(const ServicesSettings& settings, Options options)
    : options(std::move(options)),
      accounts(this->options.accountFile),
      client({this->options.url, settings.connectTimeoutMs, settings.timeoutMs, this->options.curlLibrary}) {
    if (!client.CanSend()) {
        reachable = false;
        Log::Error("GameServices: the server at " + this->options.url + " cannot be reached: libcurl cannot be loaded (" +
                   client.LoadProblem() + ")");
    }
    if (!accounts.ReadProblem().empty())
        Log::Warning("GameServices: " + accounts.Path().string() + ": " + accounts.ReadProblem() +
                     "; it is left as it is, and a sign-in makes a new account for this run");
    // Looks up the account by server address, so a token stored for one server is not picked up
    // for another.
    account = accounts.Find(this->options.url);
}

// Accepts 1 to 64 letters, digits, '_', '.' and '-'. The names "." and ".." are refused because in
// a URL path they mean a directory step rather than an item.
bool HttpServicesBackend::IsValidId(const std::string& id) {
    if (id.empty() || id.size() > 64 || id == "." || id == "..") return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // The cast matters: passing a negative char to isalnum is undefined.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

// Hands the work to the front with no added delay. It is used where an answer is known at once, so
// that the callback does not run inside the call that asked for it.
void HttpServicesBackend::Soon(std::function<void()> run) { front->Post(0, std::move(run)); }

// Answers are delivered before the probe is considered, since one of them may show that the server
// is back and make the probe needless.
void HttpServicesBackend::Poll() {
    client.Deliver();
    if (!reachable && !probing && front->GetWorld().time.unscaledTime >= nextProbe) Probe();
}

// Learns whether the server answers, so that sign-in is refused at once while it cannot be reached.
void HttpServicesBackend::Probe() {
    const auto* connectivity = front->GetWorld().FindService<Connectivity>();
    // Returning here leaves nextProbe as it was, so the next Poll looks again and a probe goes out
    // soon after the game comes back online.
    if ((connectivity && connectivity->offline) || !client.CanSend()) return;
    // Keeps Poll from sending a second probe while this one is unanswered. The callback clears it
    // whether the probe succeeded or failed.
    probing = true;
    Call(routes::kHealth, {}, nullptr, [this](const HttpResponse&, const Json&) {
        probing = false;
        // The callback need not look at the answer, because Observe has already updated reachable.
        // The pause is counted from the answer, not from the sending, so a slow time-out is still
        // followed by a full interval.
        if (!reachable) nextProbe = front->GetWorld().time.unscaledTime + kProbeInterval;
    });
}

// Takes the expected members from the route itself, so a caller cannot forget the check. The query
// is appended as it stands, so it must bring its own '?' and be ready for a URL.
void HttpServicesBackend::Call(const protocol::Route& route, std::initializer_list<std::string_view> segments,
                               const Json* body, Then then, const std::string& query) {
    Send(route.method, route.Path(segments) + query, ExpectedMembers(route), body, std::move(then));
}

// The body is turned into text before this returns, so callers may pass the address of a local.
// The callback runs later for success and failure alike, and has to look at the response to tell
// them apart.
void HttpServicesBackend::Send(const char* method, const std::string& path, std::vector<const char*> expected, const Json* body,
                               Then then) {
    const std::string what = std::string(method) + " " + path;
    const auto* connectivity = front->GetWorld().FindService<Connectivity>();
    if (connectivity && connectivity->offline) {
        // Goes around Observe on purpose of state: playing offline says nothing about the server,
        // so reachable stays unchanged.
        Soon([then = std::move(then)] {
            HttpResponse cut{HttpResponse::Transport::Unreachable, 0, "", "the game plays offline"};
            then(cut, Json());
        });
        return;
    }
    // A token the server refused is not sent again: it would only be refused again.
    HttpRequest request{method, path, "", account && !accountRefused ? account->token : ""};
    // Text that is not UTF-8 (a description in a legacy locale, say) is replaced rather than refused.
    if (body) request.body = body->dump(-1, ' ', false, Json::error_handler_t::replace);
    client.Send(std::move(request), [this, what, expected = std::move(expected), then = std::move(then)](HttpResponse response) {
        // With exceptions off, a body that is not JSON becomes a discarded value. It is not an
        // object, so the helpers above read it as having no members.
        Json json = Json::parse(response.body, nullptr, false);
        const std::string unusable = Succeeded(response) ? UnusableAnswer(json, expected) : "";
        // Observe must see the response before it is replaced below: a 200 with an unusable body
        // still proves that the server can be reached, though the caller is told Failed.
        Observe(what, response, json, unusable);
        // From here on the answer is a failed one: no caller takes its body for what it asked.
        if (!unusable.empty()) response = {HttpResponse::Transport::Failed, response.status, "", unusable};
        then(response, json);
    });
}

void HttpServicesBackend::Observe(const std::string& what, const HttpResponse& response, const Json& json,
                                  const std::string& unusable) {
    const bool wasReachable = reachable;
    // A time-out or a broken answer changes nothing here, as neither shows clearly whether the
    // server can be reached.
    if (response.transport == HttpResponse::Transport::Answered) reachable = true;
    if (response.transport == HttpResponse::Transport::Unreachable) reachable = false;
    if (reachable != wasReachable)
        Log::Info(reachable ? "GameServices: the server answers again" : "GameServices: the server cannot be reached (" + response.error + ")");
    if (!unusable.empty())
        Log::Info("GameServices: " + what + " failed: status " + std::to_string(response.status) + ", but " + unusable);
    else if (!Succeeded(response) && response.transport != HttpResponse::Transport::Unreachable)
        Log::Info("GameServices: " + what + " failed: " + FailureOf(response, json));
    // The front learns of the refused token before the request's own callback runs, so that
    // callback already finds the user signed out.
    if (response.transport == HttpResponse::Transport::Answered && response.status == 401) front->SignedOutByBackend();
}

// Goes to the server without asking only when the account is remembered and its token has not been
// refused. After a sign-out or a refusal the player is asked first.
void HttpServicesBackend::SignIn(Done done) {
    signingIn = std::move(done);
    if (account && account->remembered && !accountRefused) CheckAccount();
    else ShowSignInSheet();
}

std::string HttpServicesBackend::PlayerName() const {
    return account ? account->displayName : front->Settings().player.In(SystemTexts::Of(front->GetWorld()).language());
}

// The sign-in stays pending while the sheet is up. Cancel ends it as a failure; the other two
// buttons lead on to a request or to the keypad, which end it later.
void HttpServicesBackend::ShowSignInSheet() {
    const std::string name = PlayerName();
    const SystemTexts texts = SystemTexts::Of(front->GetWorld());
    front->NewScreen();
    front->Overlay().ShowSheet(texts(SystemText::SignInTitle), texts(SystemText::SignInOnlineQuestion, {{"name", name}}),
                      {"SignIn", texts(SystemText::SignInButton), [this] {
                           front->Overlay().Close();
                           // A kept account that was signed out is checked again rather than
                           // replaced, so the player returns to the same account.
                           if (account && !accountRefused) CheckAccount();
                           else CreateAccount();
                       }},
                      ServicesOverlay::Button{"Cancel", texts(SystemText::Cancel), [this] {
                           front->Overlay().Close();
                           front->Debug("sign-in cancelled");
                           FinishSignIn(false);
                       }},
                      ServicesOverlay::Button{"UseCode", texts(SystemText::HaveTransferCode), [this] {
                           typedCode.clear();
                           ShowCodeEntry(SystemText::TypeTheCode);
                       }});
}

// Builds the keypad anew but leaves typedCode alone. Callers that want an empty field clear it
// first; after a failed connection the typed code is still there to send again.
void HttpServicesBackend::ShowCodeEntry(SystemText message) {
    const SystemTexts texts = SystemTexts::Of(front->GetWorld());
    front->NewScreen();
    front->Overlay().ShowKeypad(
        texts(SystemText::TransferCode), kCodeKeys, [this](char key) { TypeCodeKey(key); }, [this] { EraseCodeKey(); },
        {"Redeem", texts(SystemText::SignInButton), [this] { RedeemTransferCode(); }},
        {"Cancel", texts(SystemText::Cancel), [this] {
             if (redeeming) return;  // the answer on its way finishes the sign-in
             front->Overlay().Close();
             front->Debug("sign-in with a transfer code cancelled");
             FinishSignIn(false);
         }});
    front->Overlay().SetKeypadText(CodeAsShown(), texts(message));
}

// Fills the places not yet typed with '_' and puts a dash in the middle. If the length were 8,
// typing "AB" would show "AB__-____". For a full code this is also the text sent to the server,
// dash included.
std::string HttpServicesBackend::CodeAsShown() const {
    std::string shown;
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        if (i == kCodeLength / 2) shown += '-';
        shown += i < typedCode.size() ? typedCode[i] : '_';
    }
    return shown;
}

void HttpServicesBackend::TypeCodeKey(char key) {
    // Keys are ignored during a redeem, so the keypad keeps showing the code that was sent. Keys
    // past the full length are dropped.
    if (redeeming || typedCode.size() >= kCodeLength) return;
    typedCode += key;
    front->Overlay().SetKeypadText(CodeAsShown(), "");
}

void HttpServicesBackend::EraseCodeKey() {
    if (redeeming || typedCode.empty()) return;
    typedCode.pop_back();
    front->Overlay().SetKeypadText(CodeAsShown(), "");
}

// Needs an account, since the callback reads it. Success, refusal and other failures part ways
// here: only a refusal leads back to the sheet, while an unreachable server ends this attempt and
// leaves the account as it was for the next.
void HttpServicesBackend::CheckAccount() {
    Call(routes::kMe, {}, nullptr, [this](const HttpResponse& r, const Json& json) {
        if (Succeeded(r)) {
            AccountFile::Account known = *account;
            // An answer without a name keeps the one already stored.
            if (std::string name = TextOf(json, fields::kDisplayName); !name.empty()) known.displayName = name;
            known.remembered = true;
            KeepAccount(std::move(known));
            FinishSignIn(true);
        } else if (StatusOf(r) == SavedGameStatus::AuthenticationError) {
            // The server may have lost its data, or be another server at the same address: the entry
            // is the player's only way back to the account, so it stays on the device until a new
            // account has actually been made.
            Log::Info("GameServices: the server does not recognise this device's account; it is kept, and signing in makes a new one");
            // Must be set before the sheet is used: it makes the sign-in button create an account,
            // and makes Send leave out the refused token.
            accountRefused = true;
            ShowSignInSheet();
        } else {
            FinishSignIn(false);
        }
    });
}

void HttpServicesBackend::CreateAccount() {
    // The server keeps the name as it is first given: in the language the player then reads.
    const Json body = {{fields::kDisplayName, front->Settings().player.In(SystemTexts::Of(front->GetWorld()).language())}};
    Call(routes::kCreateAccount, {}, &body, [this](const HttpResponse& r, const Json& json) {
        std::optional<AccountFile::Account> created = Succeeded(r) ? AccountOf(json) : std::nullopt;
        // The account is stored before the sign-in finishes, so its token is in place when the
        // front hears of the success. On failure an older entry for this server is left untouched.
        if (created) KeepAccount(std::move(*created));
        FinishSignIn(created.has_value());
    });
}

void HttpServicesBackend::RedeemTransferCode() {
    if (redeeming) return;
    if (typedCode.size() != kCodeLength) {
        front->Overlay().SetKeypadText(CodeAsShown(), SystemTexts::Of(front->GetWorld())(SystemText::CodeLength, {{"count", std::to_string(kCodeLength)}}));
        return;
    }
    // From here until the answer, typing, erasing, Cancel and a second redeem are ignored. The
    // callback clears the flag first, before its branches, so no outcome can leave the keypad
    // locked.
    redeeming = true;
    front->Overlay().SetKeypadText(CodeAsShown(), SystemTexts::Of(front->GetWorld())(SystemText::SigningIn));
    const Json body = {{fields::kCode, CodeAsShown()}};
    Call(routes::kRedeemTransferCode, {}, &body, [this](const HttpResponse& r, const Json& json) {
        redeeming = false;
        std::optional<AccountFile::Account> redeemed = Succeeded(r) ? AccountOf(json) : std::nullopt;
        if (redeemed) {
            Log::Info("GameServices: this device is now signed in to the account of the transfer code");
            typedCode.clear();
            front->Overlay().Close();
            KeepAccount(std::move(*redeemed));
            FinishSignIn(true);
            return;
        }
        // The player is still on the keypad: the message says what to do, and Cancel ends the sign-in.
        if (r.transport != HttpResponse::Transport::Answered) {
            ShowCodeEntry(SystemText::ServerUnreachableTryAgain);
        } else if (r.status == 404) {
            Log::Info("GameServices: the transfer code was not accepted (mistyped, spent or expired)");
            // A code the server turned down is cleared for a new one. The other failures keep it,
            // as the same code may still work later.
            typedCode.clear();
            ShowCodeEntry(SystemText::CodeNotAccepted);
        } else {
            ShowCodeEntry(r.status == 429 ? SystemText::TooManyTries : SystemText::CannotSignInNow);
        }
    });
}

// The account is taken into memory before the file is written, so a failed write does not stop the
// present sign-in. Clearing accountRefused lets Send use the token again.
void HttpServicesBackend::KeepAccount(AccountFile::Account signedIn) {
    account = std::move(signedIn);
    accountRefused = false;
    std::string why;
    if (!accounts.Store(options.url, *account, &why))
        Log::Warning("GameServices: cannot keep the account on this device (" + why + "); it lasts until the game ends");
}

void HttpServicesBackend::FinishSignIn(bool success) {
    // From a sheet's button as from an answer, the front hears it in the Input phase.
    Soon([success, done = std::exchange(signingIn, nullptr)] {
        if (done) done(success);
    });
}

// Sends nothing to the server. The account and its token stay on the device, marked as not
// remembered, so the next sign-in shows the sheet first.
bool HttpServicesBackend::SignOut(bool wasSignedIn) {
    if (!wasSignedIn) return false;
    if (account) {
        AccountFile::Account kept = *account;
        kept.remembered = false;
        KeepAccount(std::move(kept));
    }
    return true;
}

// Returns the reason for a refusal, or empty text when the identifier is fine. RefuseScore reuses
// it for leaderboard identifiers.
std::string HttpServicesBackend::RefuseAchievement(const std::string& id) const {
    return IsValidId(id) ? "" : "\"" + id + "\" is not an identifier the server accepts";
}

std::string HttpServicesBackend::RefuseScore(const std::string& leaderboardId, std::int64_t score) const {
    if (std::string refusal = RefuseAchievement(leaderboardId); !refusal.empty()) return refusal;
    return score < 0 ? "a score cannot be negative" : "";
}

void HttpServicesBackend::ReportScore(const std::string& leaderboardId, std::int64_t score, Reported done) {
    const Json body = {{fields::kScore, score}};
    Call(routes::kReportScore, {leaderboardId}, &body, [done = std::move(done)](const HttpResponse& r, const Json& json) {
        if (!Succeeded(r)) return done(false, std::nullopt);
        // The best value is optional: if it is not an integer, the report still counts as made.
        done(true, Integer(json, fields::kBest));
    });
}

void HttpServicesBackend::Unlock(const std::string& achievementId, Done done) {
    Call(routes::kUnlockAchievement, {achievementId}, nullptr,
         [done = std::move(done)](const HttpResponse& r, const Json&) { done(Succeeded(r)); });
}

void HttpServicesBackend::Increment(const std::string& achievementId, std::int32_t steps, Done done) {
    const Json body = {{fields::kSteps, steps}};
    Call(routes::kIncrementAchievement, {achievementId}, &body,
         [done = std::move(done)](const HttpResponse& r, const Json&) { done(Succeeded(r)); });
}

// Returns no rows when the entries are missing or not an array, which ReadLeaderboard relies on
// when its second request fails. Rows are marked as the player's own by comparing player ids, as
// display names need not be unique.
std::vector<ServicesBackend::Standing> HttpServicesBackend::StandingsOf(const Json& json) const {
    std::vector<Standing> standings;
    if (!json.is_object() || !json.contains(fields::kEntries) || !json[fields::kEntries].is_array()) return standings;
    for (const Json& e : json[fields::kEntries])
        standings.push_back({Integer(e, fields::kRank).value_or(0), TextOf(e, fields::kDisplayName),
                             Integer(e, fields::kScore).value_or(0), TextOf(e, fields::kPlayerId) == PlayerId()});
    return standings;
}

void HttpServicesBackend::ReadLeaderboard(const std::string& leaderboardId, Standings done) {
    // The identifier becomes part of the request path, so a bad one is answered here without a
    // request.
    if (!IsValidId(leaderboardId)) {
        Soon([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    auto answer = [this, leaderboardId, done = std::move(done)](const HttpResponse& r, const Json& json) {
        if (!Succeeded(r)) return done(std::nullopt);
        std::vector<Standing> standings = StandingsOf(json);
        // When the player is among the top rows, the second request is not needed.
        if (std::any_of(standings.begin(), standings.end(), [](const Standing& s) { return s.own; })) return done(standings);
        // Below the top rows, the player's own row still shows where they stand.
        Call(
            routes::kScoresAround, {leaderboardId}, nullptr,
            [this, standings, done](const HttpResponse&, const Json& around) mutable {
                // If this request fails there are no rows to add, and the top rows are still
                // delivered. With ten top rows and an own row at rank 57, the caller gets eleven.
                const std::vector<Standing> own = StandingsOf(around);
                standings.insert(standings.end(), own.begin(), own.end());
                done(standings);
            },
            std::string("?") + fields::kSpan + "=0");
    };
    Call(routes::kTopScores, {leaderboardId}, nullptr, std::move(answer),
         std::string("?") + fields::kLimit + "=" + std::to_string(kShownRows));
}

// A failed request gives nothing, while an empty set means that the server answered and nothing is
// unlocked.
void HttpServicesBackend::ReadAchievements(Unlocked done) {
    Call(routes::kAchievements, {}, nullptr, [done = std::move(done)](const HttpResponse& r, const Json& json) {
        if (!Succeeded(r)) return done(std::nullopt);
        std::set<std::string> unlocked;
        if (json.is_object() && json.contains(fields::kAchievements) && json[fields::kAchievements].is_array())
            for (const Json& entry : json[fields::kAchievements])
                if (entry.contains(fields::kUnlocked) && entry[fields::kUnlocked] == true) unlocked.insert(TextOf(entry, fields::kId));
        done(std::move(unlocked));
    });
}

std::optional<ServicesBackend::ScreenButton> HttpServicesBackend::LeaderboardButton() {
    return ScreenButton{"TransferCode", SystemTexts::Of(front->GetWorld())(SystemText::TransferCode), [this] { ShowTransferCode(); }};
}

void HttpServicesBackend::ShowTransferCode() {
    if (!front->IsAuthenticated()) {
        Log::Info("GameServices: cannot make a transfer code: no user is signed in");
        return;
    }
    const SystemTexts texts = SystemTexts::Of(front->GetWorld());
    // The number identifies this screen. The answer may come after the player has closed it or
    // opened another, and must not put a sheet over whatever is shown then.
    const std::uint64_t screen = front->NewScreen();
    ServicesOverlay::Button close{"Close", texts(SystemText::Close), [this] { front->Overlay().Close(); }};
    front->Overlay().ShowSheet(texts(SystemText::TransferCode), texts(SystemText::AskingForCode), close);
    Call(routes::kCreateTransferCode, {}, nullptr, [this, screen, close, texts](const HttpResponse& r, const Json& json) {
        if (!front->IsShowing(screen)) return;
        const std::string code = TextOf(json, fields::kCode);
        // Whole minutes, rounded down but at least 1: 150 seconds show as 2, 30 seconds as 1.
        // Without a usable value 600 seconds are assumed, shown as 10.
        const std::int64_t minutes = std::max<std::int64_t>(1, Integer(json, fields::kExpiresInSeconds).value_or(600) / 60);
        // The code is shown to the player only; the log never holds it.
        front->Overlay().ShowSheet(texts(SystemText::TransferCode),
                          Succeeded(r) && !code.empty()
                              ? texts(SystemText::CodeToType, {{"code", code}, {"minutes", std::to_string(minutes)}})
                              : texts(SystemText::CannotMakeCode),
                          close);
    });
}

// The data source is ignored: the request goes to the server whichever one is asked for. On
// failure the callback gets an empty handle, so it must look at the status first.
void HttpServicesBackend::Open(const std::string& name, DataSource, ConflictResolutionStrategy strategy, Opened done) {
    const Json body = {{fields::kStrategy, protocol::NameOf(strategy)}};
    Call(routes::kOpenSave, {name}, &body, [done = std::move(done)](const HttpResponse& r, const Json& json) {
        SavedGameStatus status = StatusOf(r);
        std::optional<SavedGameHandle> handle = status == SavedGameStatus::Success ? HandleOf(json) : std::nullopt;
        // The required members can be present with the wrong type, such as a version given as
        // text. No handle can be made from that, so the success becomes an internal error.
        if (status == SavedGameStatus::Success && !handle) status = SavedGameStatus::InternalError;
        done(status, handle.value_or(SavedGameHandle{}));
    });
}

void HttpServicesBackend::ReadData(const SavedGameHandle& handle, Read done) {
    Call(routes::kReadSaveVersion, {handle.name, std::to_string(handle.version)}, nullptr,
         [done = std::move(done)](const HttpResponse& r, const Json& json) {
             SavedGameStatus status = StatusOf(r);
             std::optional<std::vector<std::uint8_t>> bytes;
             if (status == SavedGameStatus::Success) bytes = Base64::Decode(TextOf(json, fields::kData));
             // Data that does not decode is reported as an error, so the game does not mistake it
             // for an empty save.
             if (status == SavedGameStatus::Success && !bytes) status = SavedGameStatus::InternalError;
             done(status, bytes.value_or(std::vector<std::uint8_t>()));
         });
}

void HttpServicesBackend::Commit(const SavedGameHandle& handle, const std::string& description, std::vector<std::uint8_t> bytes,
                                 Committed done) {
    // The game keeps no play time of its own; a version reports how long this start of the game has
    // run, so that of two devices saving at once the one played longer wins under UseLongestPlaytime.
    const auto playedMillis = static_cast<std::int64_t>(front->GetWorld().time.unscaledTime * 1000.0);
    const Json body = {{fields::kVersion, handle.version}, {fields::kDescription, description},
                       {fields::kData, Base64::Encode(bytes)}, {fields::kPlayedMillis, playedMillis}};
    Call(routes::kCommitSave, {handle.name}, &body, [handle, done = std::move(done)](const HttpResponse& r, const Json& json) {
        SavedGameStatus status = StatusOf(r);
        std::optional<SavedGameHandle> committed = status == SavedGameStatus::Success ? HandleOf(json) : std::nullopt;
        if (status == SavedGameStatus::Success && !committed) status = SavedGameStatus::InternalError;
        // On failure the caller gets back the handle it passed in, with its old version, rather
        // than an empty one.
        if (!committed) return done(status, handle, false);
        // A missing conflict member means no conflict, and only a JSON true counts as one.
        done(status, *committed, json.contains(fields::kConflict) && json[fields::kConflict] == true);
    });
}

}  // namespace platform
