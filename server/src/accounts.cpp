#include "accounts.hpp"

#include "secure_token.hpp"
#include "sign_in_cache.hpp"

#include <cctype>

namespace server {

namespace {

// 32 letters and digits without the look-alikes 0/O and 1/I, so that a code read off one screen and typed
// on another survives; 40 bits per code.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// The canonical form of a typed code ("abcd-efgh" is accepted), or nothing when it cannot be one.
std::optional<std::string> CanonicalCode(const std::string& typed) {
    if (typed.size() != 9 || typed[4] != '-') return std::nullopt;
    std::string code = typed;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == 4) continue;
        code[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(code[i])));
        if (kCodeAlphabet.find(code[i]) == std::string_view::npos) return std::nullopt;
    }
    return code;
}

}  // namespace

Accounts::Accounts(ConnectionPool& pool, int transferCodeSeconds)
    : pool(pool), transferCodeSeconds(transferCodeSeconds), signIns(std::make_unique<SignInCache>(std::chrono::seconds(60))) {
    pool.Prepare("account_create",
                 "WITH id AS (SELECT gen_random_uuid() AS v) "
                 "INSERT INTO accounts (player_id, display_name) "
                 "SELECT v, CASE WHEN $1 = '' THEN 'Player-' || left(v::text, 4) ELSE $1 END FROM id "
                 "RETURNING player_id::text, display_name");
    pool.Prepare("token_insert", "INSERT INTO account_tokens (token_hash, player_id) VALUES ($1, $2::uuid)");
    pool.Prepare("token_find",
                 "SELECT t.token_hash, a.player_id::text, a.display_name FROM account_tokens t "
                 "JOIN accounts a USING (player_id) WHERE t.token_hash = $1");
    pool.Prepare("transfer_code_insert",
                 "INSERT INTO transfer_codes (code_hash, player_id, expires_at) "
                 "VALUES ($1, $2::uuid, now() + make_interval(secs => $3)) ON CONFLICT DO NOTHING");
    pool.Prepare("transfer_code_spend",
                 "UPDATE transfer_codes SET redeemed_at = now() "
                 "WHERE code_hash = $1 AND redeemed_at IS NULL AND expires_at > now() RETURNING player_id::text");
    pool.Prepare("account_name", "SELECT display_name FROM accounts WHERE player_id = $1::uuid");
}

Accounts::~Accounts() = default;

std::string Accounts::IssueToken(pqxx::work& tx, const std::string& playerId) {
    const std::string token = SecureToken::RandomHex(kTokenBytes);
    tx.exec_prepared("token_insert", SecureToken::Sha256Hex(token), playerId);
    return token;
}

Accounts::SignedIn Accounts::Create(const std::string& displayName) {
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    const pqxx::row account = tx.exec_prepared1("account_create", displayName);
    SignedIn created{{account[0].as<std::string>(), account[1].as<std::string>()}, ""};
    created.token = IssueToken(tx, created.player.id);
    tx.commit();
    return created;
}

std::optional<Player> Accounts::Authenticate(const std::string& token) {
    if (!SecureToken::IsLowerHex(token, kTokenBytes * 2)) return std::nullopt;
    const std::string hash = SecureToken::Sha256Hex(token);
    if (std::optional<Player> known = signIns->Find(hash)) return known;
    auto connection = pool.Acquire();
    pqxx::nontransaction tx(*connection);
    const pqxx::result found = tx.exec_prepared("token_find", hash);
    if (found.empty() || !SecureToken::EqualInConstantTime(found[0][0].c_str(), hash)) return std::nullopt;
    const Player player{found[0][1].as<std::string>(), found[0][2].as<std::string>()};
    signIns->Keep(hash, player);
    return player;
}

std::string Accounts::CreateTransferCode(const std::string& playerId) {
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    for (;;) {
        const std::string letters = SecureToken::RandomFrom(kCodeAlphabet, 8);
        const std::string code = letters.substr(0, 4) + "-" + letters.substr(4);
        // A clash with a live code is as likely as guessing one; draw again rather than share it.
        if (tx.exec_prepared("transfer_code_insert", SecureToken::Sha256Hex(code), playerId, transferCodeSeconds).affected_rows() == 1) {
            tx.commit();
            return code;
        }
    }
}

std::optional<Accounts::SignedIn> Accounts::Redeem(const std::string& typed) {
    const std::optional<std::string> code = CanonicalCode(typed);
    if (!code) return std::nullopt;
    auto connection = pool.Acquire();
    pqxx::work tx(*connection);
    const pqxx::result spent = tx.exec_prepared("transfer_code_spend", SecureToken::Sha256Hex(*code));
    if (spent.empty()) return std::nullopt;
    SignedIn signedIn{{spent[0][0].as<std::string>(), ""}, ""};
    signedIn.player.displayName = tx.exec_prepared1("account_name", signedIn.player.id)[0].as<std::string>();
    signedIn.token = IssueToken(tx, signedIn.player.id);
    tx.commit();
    return signedIn;
}

}  // namespace server
