#include "platform/services/online/account_file.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using Json = nlohmann::json;

std::string Errno() { return std::strerror(errno); }

// A member of an entry as text; a member of another type (a null, a number) counts as missing.
std::string TextMember(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : "";
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

AccountFile::AccountFile(std::filesystem::path path) : file(std::move(path)) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    if (!std::filesystem::is_regular_file(file, ec)) {
        readProblem = "it is not a file";
        return;
    }
    // An older copy opened to others by hand is closed again: it holds the tokens.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(file.c_str(), 0600);
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Json json = Json::parse(text, nullptr, false);
    if (!in.good() && !in.eof()) {
        readProblem = "cannot read it";
        return;
    }
    if (!json.is_object() || !json.contains("accounts") || !json["accounts"].is_object()) {
        readProblem = "it is not an accounts file";
        return;
    }
    for (const auto& [server, entry] : json["accounts"].items()) {
        if (!entry.is_object()) continue;
        Account account;
        account.playerId = TextMember(entry, "playerId");
        account.token = TextMember(entry, "token");
        account.displayName = TextMember(entry, "displayName");
        const auto remembered = entry.find("remembered");
        account.remembered = remembered == entry.end() || !remembered->is_boolean() || remembered->get<bool>();
        // An entry without a usable token proves nothing: it is skipped, and the file is said to be damaged.
        if (account.token.empty()) readProblem = "the account for " + server + " has no token";
        else accounts[server] = std::move(account);
    }
}

std::optional<AccountFile::Account> AccountFile::Find(const std::string& server) const {
    const auto it = accounts.find(server);
    if (it == accounts.end()) return std::nullopt;
    return it->second;
}

bool AccountFile::Store(const std::string& server, const Account& account, std::string* why) {
    accounts[server] = account;
    return Write(why);
}

bool AccountFile::Forget(const std::string& server, std::string* why) {
    if (accounts.erase(server) == 0) return true;
    return Write(why);
}

bool AccountFile::Write(std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (file.empty()) return true;
    // A file that could not be read may still hold an account the player needs: it is not replaced.
    if (!readProblem.empty()) return fail(file.string() + ": " + readProblem + "; left as it is");
    Json json = {{"accounts", Json::object()}};
    for (const auto& [server, a] : accounts)
        json["accounts"][server] = {{"playerId", a.playerId}, {"token", a.token}, {"displayName", a.displayName},
                                    {"remembered", a.remembered}};
    const std::string text = json.dump(2) + "\n";
    const std::filesystem::path temporary = file.string() + ".new";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(temporary.string() + ": " + Errno());
    // The mode is set outright, whatever the process's umask.
    const bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string writeError = ok ? "" : Errno();
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string reason = ok ? Errno() : writeError;
        ::unlink(temporary.c_str());
        return fail(file.string() + ": " + reason);
    }
    return true;
}

}  // namespace platform
