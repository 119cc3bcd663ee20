#pragma once

#include <string>

namespace server {

// The public leaderboard page: plain HTML whose script polls the top scores and writes every value as
// text (never as markup), so that a player's name cannot inject anything into the page.
class WebPage {
public:
    static std::string Html(const std::string& leaderboard, int pollMillis);
    static const std::string& Script();
    // Only this origin's script and requests; no inline script, no plugins, no framing.
    static const char* ContentSecurityPolicy();
};

}  // namespace server
