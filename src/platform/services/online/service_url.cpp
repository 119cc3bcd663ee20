/*
 * Checks a server address by hand and trims it for use as a prefix. Problem takes off the scheme,
 * tests the whole remainder for forbidden characters, then passes the part before the first '/' to
 * AuthorityProblem. Both return a phrase for the first fault found, or an empty string. Normalised
 * checks nothing itself.
 */
#include "platform/services/online/service_url.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

// The cast matters because isalnum is undefined for negative char values, which bytes above 127
// can be.
bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

// "host", "host:port" or "[v6]:port".
std::string AuthorityProblem(const std::string& authority) {
    if (authority.empty()) return "no host";
    if (authority.find('@') != std::string::npos) return "a user name or password in the address";
    std::string host = authority;
    std::string port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string::npos) return "an unclosed [ in the host";
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':'; }))
            return "a bad IPv6 host";
        if (!port.empty() && port.front() != ':') return "text after the IPv6 host";
        if (!port.empty()) port.erase(0, 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        // Splits at the first colon, so an unbracketed "::1" leaves an empty host and is refused.
        port = host.substr(colon + 1);
        host.resize(colon);
        if (host.empty()) return "no host";
        if (port.empty()) return "an empty port";
    }
    // Bracketed hosts were checked above, and their colons would fail IsHostChar.
    if (!std::all_of(host.begin(), host.end(), IsHostChar) && authority.front() != '[') return "a bad character in the host";
    if (!port.empty()) {
        int n = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
        // Comparing `end` refuses trailing text: "80a" parses as 80 but stops at 'a'. Overflow
        // sets `ec`.
        if (ec != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535) return "a port other than 1 to 65535";
    }
    return "";
}

}  // namespace

std::string ServiceUrl::Problem(const std::string& text) {
    std::string rest;
    if (text.starts_with("http://")) rest = text.substr(7);
    else if (text.starts_with("https://")) rest = text.substr(8);
    else return "not an http:// or https:// address";
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; }))
        return "a space or control character in the address";
    if (rest.find_first_of("?#") != std::string::npos) return "a query or fragment in the address";
    const auto slash = rest.find('/');
    // Without a slash, npos makes substr take everything.
    return AuthorityProblem(rest.substr(0, slash));
}

std::string ServiceUrl::Normalised(const std::string& text) {
    std::string url = text;
    while (url.ends_with('/')) url.pop_back();
    return url;
}

}  // namespace platform
