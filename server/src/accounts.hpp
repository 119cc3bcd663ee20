#pragma once

#include "connection_pool.hpp"

#include <memory>
#include <optional>
#include <string>

namespace server {

struct Player {
    std::string id;
    std::string displayName;
};

class SignInCache;

// Device accounts and their sign-in. A token is 32 random bytes in hex, returned once; the database holds
// only its SHA-256, so a copy of the database signs nobody in. A transfer code signs a second device in to
// the same account: it is spent by its first use and worthless after it expires.
class Accounts {
public:
    static constexpr std::size_t kTokenBytes = 32;

    struct SignedIn {
        Player player;
        std::string token;
    };

    Accounts(ConnectionPool& pool, int transferCodeSeconds);
    ~Accounts();

    // An empty name gets one made from the player id.
    SignedIn Create(const std::string& displayName);
    // The token's player; recognised tokens are remembered for a minute (SignInCache).
    std::optional<Player> Authenticate(const std::string& token);
    // "XXXX-XXXX", valid for the configured seconds.
    std::string CreateTransferCode(const std::string& playerId);
    std::optional<SignedIn> Redeem(const std::string& code);

    int TransferCodeSeconds() const { return transferCodeSeconds; }

private:
    std::string IssueToken(pqxx::work& tx, const std::string& playerId);

    ConnectionPool& pool;
    int transferCodeSeconds;
    std::unique_ptr<SignInCache> signIns;
};

}  // namespace server
