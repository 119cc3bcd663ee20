#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The device's accounts on online game-services servers, one per server address, in a JSON file of the
// data folder that only the user may read or write (mode 0600): each holds the token that proves the
// account, which is never written anywhere else. A token is only ever sent to the server that issued it.
// A file that cannot be read is left as it is and the accounts start empty; nothing here throws.
class AccountFile {
public:
    static constexpr const char* kFileName = "online_accounts.json";

    struct Account {
        std::string playerId;
        std::string token;
        std::string displayName;
        // False after a sign-out: the account is kept, but the next sign-in asks the player first.
        bool remembered = true;
    };

    explicit AccountFile(std::filesystem::path file);

    std::optional<Account> Find(const std::string& server) const;
    // Writes the whole file anew (a new file with mode 0600, then renamed over the old one); false, with
    // the reason in `why`, when it cannot.
    bool Store(const std::string& server, const Account& account, std::string* why = nullptr);
    bool Forget(const std::string& server, std::string* why = nullptr);
    // Why the file could not be read when it was opened, or empty.
    const std::string& ReadProblem() const { return readProblem; }
    const std::filesystem::path& Path() const { return file; }

private:
    bool Write(std::string* why);

    std::filesystem::path file;
    std::map<std::string, Account> accounts;
    std::string readProblem;
};

}  // namespace platform
