/*
 * Builds the leaderboard page, its script and its security policy as strings. Html writes the
 * board, the route shape and the poll interval into data attributes of the body, and the script
 * reads them from there. The script text is therefore the same for every board, and the policy can
 * do without inline scripts.
 */
#include "web_page.hpp"

#include "protocol/route.hpp"

namespace server {

namespace {

// Each input character is mapped once, so the ampersands of the entities added here are not
// escaped again: a&b becomes a&amp;b. Both kinds of quote are covered, so a value cannot close its
// attribute.
std::string EscapedAttribute(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

// The script depends on names used here: it finds the elements with the ids entries and status,
// and reads data-poll-ms as dataset.pollMs. The defer attribute makes it run after the body is
// parsed, when those elements exist.
std::string WebPage::Html(const std::string& leaderboard, int pollMillis) {
    return R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Swerve: best scores</title>
<style>
  body { margin: 0; font-family: "DejaVu Sans", sans-serif; color: #1E2B3C;
         background: linear-gradient(#4FA3E0, #BFE6FF) fixed; min-height: 100vh; }
  main { max-width: 40rem; margin: 2rem auto; padding: 1.5rem; background: rgba(255, 255, 255, 0.92);
         border: 3px solid #2F4A6D; border-radius: 1rem; }
  h1 { margin-top: 0; color: #2F4A6D; }
  table { width: 100%; border-collapse: collapse; }
  th, td { padding: 0.35rem 0.5rem; text-align: left; }
  th { border-bottom: 2px solid #2F4A6D; }
  tr:nth-child(even) td { background: #DCEBF7; }
  td.score, th.score { text-align: right; font-variant-numeric: tabular-nums; }
  #status { color: #2F4A6D; font-size: 0.85rem; }
</style>
<script src="/leaderboard.js" defer></script>
</head>
<body data-leaderboard=")" + EscapedAttribute(leaderboard) + R"(" data-top-route=")" +
           EscapedAttribute(protocol::routes::kTopScores.shape) + R"(" data-poll-ms=")" + std::to_string(pollMillis) + R"(">
<main>
<h1>Best scores</h1>
<table>
<thead><tr><th>#</th><th>Player</th><th class="score">Score</th></tr></thead>
<tbody id="entries"></tbody>
</table>
<p id="status">Loading the scores&hellip;</p>
</main>
</body>
</html>
)";
}

// The next refresh is scheduled only after the last one finished or failed, so requests do not
// overlap, and a failure leaves the rows already shown. The interval is held to a minimum: 100
// becomes 250, while 0 or text that is no number becomes 5000.
const std::string& WebPage::Script() {
    static const std::string script = R"(// Polls the top scores and redraws the table; every value is set as text.
"use strict";
(function () {
  const board = document.body.dataset.leaderboard;
  // The API's own route, from the page, with the board in place of its "{}".
  const topRoute = document.body.dataset.topRoute;
  const pollMs = Math.max(250, Number(document.body.dataset.pollMs) || 5000);
  const entries = document.getElementById("entries");
  const status = document.getElementById("status");

  function cell(text, className) {
    const td = document.createElement("td");
    td.textContent = String(text);
    if (className) td.className = className;
    return td;
  }

  function show(list) {
    const rows = list.map(function (entry) {
      const tr = document.createElement("tr");
      tr.append(cell(entry.rank), cell(entry.displayName, "name"), cell(entry.score, "score"));
      return tr;
    });
    entries.replaceChildren(...rows);
    status.textContent = rows.length === 0 ? "No scores yet." : "Updated " + new Date().toLocaleTimeString();
  }

  async function refresh() {
    try {
      const response = await fetch(topRoute.replace("{}", encodeURIComponent(board)) + "?limit=100", {cache: "no-store"});
      if (!response.ok) throw new Error("status " + response.status);
      show((await response.json()).entries);
    } catch (error) {
      status.textContent = "Cannot reach the server (" + error.message + "); trying again.";
    }
    setTimeout(refresh, pollMs);
  }
  refresh();
})();
)";
    return script;
}

// The page's style element is inline, hence the exception for styles; connect-src lets the script
// fetch the scores.
const char* WebPage::ContentSecurityPolicy() {
    return "default-src 'none'; script-src 'self'; connect-src 'self'; style-src 'unsafe-inline'; frame-ancestors 'none'";
}

}  // namespace server
