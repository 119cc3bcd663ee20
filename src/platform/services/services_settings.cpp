/*
 * Turns the "services" object of the configuration into a ServicesSettings and looks its entries
 * up by identifier. FromJson lets the field codec fill the struct from the Describe tables, whose
 * checks judge one value at a time, and then settles what needs a whole list or a finished value:
 * unique identifiers, missing names and the form of the address. The two lookups return pointers
 * into the settings' own vectors, so a result lasts only while the settings object and those lists
 * stay unchanged.
 */
#include "platform/services/services_settings.hpp"

#include "platform/data/struct_fields.hpp"
#include "platform/services/online/service_url.hpp"

namespace platform {

namespace {

// Each identifier once in its list; an entry without a name shows its identifier.
void SettleEntries(std::vector<ServicesSettings::Entry>& entries, const char* key, LoadContext& ctx) {
    // The scopes nest so that a failure points at list, index and field: identifiers a, b, a fail
    // at index 2, the later of the two.
    auto listScope = ctx.Enter(key);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (entries[earlier].id != entries[i].id) continue;
            auto entryScope = ctx.Enter(i);
            auto idScope = ctx.Enter("id");
            ctx.Fail("expected an identifier not used before");
        }
        // A name counts as empty by its English form alone, so one with an empty "en" and a filled
        // "pt" is replaced whole by the identifier.
        if (entries[i].name.empty()) entries[i].name = TranslatedText(entries[i].id);
    }
}

FieldCheck<std::string> ServerAddress() {
    // Problem gives an empty text for a good address. An empty url is let through before it is
    // asked, since it stands for having no online server.
    return {ServiceUrl::kExpected, [](const std::string& url) { return url.empty() || ServiceUrl::Problem(url).empty(); }};
}

FieldCheck<TranslatedText> NonEmptyName() {
    // Only the English form is required: scores are stored under it, and TranslatedText::In falls
    // back to it when the Portuguese is empty.
    return {"a non-empty name", [](const TranslatedText& name) { return !name.english.empty(); }};
}

FieldCheck<int> RequestLimit() {
    return {"whole milliseconds from 1 to 600000", [](int ms) { return ms >= 1 && ms <= 600000; }};
}

}  // namespace

void ServicesSettings::Entry::Describe(StructFields<Entry>& s) {
    s.Name("ServicesEntry")
        .Required("id", &Entry::id, NonEmptyText("identifier"))
        .Field("name", &Entry::name)
        .Field("description", &Entry::description);
}

void ServicesSettings::Describe(StructFields<ServicesSettings>& s) {
    s.Name("ServicesSettings")
        .Field("latencyMs", &ServicesSettings::latencyMs, Milliseconds(60000))
        .Field("url", &ServicesSettings::url, ServerAddress())
        .Field("connectTimeoutMs", &ServicesSettings::connectTimeoutMs, RequestLimit())
        .Field("timeoutMs", &ServicesSettings::timeoutMs, RequestLimit())
        .Field("player", &ServicesSettings::player, NonEmptyName())
        .Field("leaderboards", &ServicesSettings::leaderboards)
        .Field("achievements", &ServicesSettings::achievements)
        .Field("panelSprite", &ServicesSettings::panelSprite)
        .Field("primaryButtonSprite", &ServicesSettings::primaryButtonSprite)
        .Field("secondaryButtonSprite", &ServicesSettings::secondaryButtonSprite);
}

ServicesSettings ServicesSettings::FromJson(const nlohmann::json& services, LoadContext& ctx) {
    ServicesSettings settings;
    // Returns before the codec and the steps after it, so the defaults come back exactly as the
    // struct declares them.
    if (services.is_null()) return settings;
    FieldCodec<ServicesSettings>::Read(services, settings, ctx);
    SettleEntries(settings.leaderboards, "leaderboards", ctx);
    SettleEntries(settings.achievements, "achievements", ctx);
    settings.url = ServiceUrl::Normalised(settings.url);
    return settings;
}

const ServicesSettings::Entry* ServicesSettings::FindLeaderboard(const std::string& id) const {
    // The first match wins; after FromJson it is also the only one, since SettleEntries turns
    // repeats down.
    for (const Entry& e : leaderboards)
        if (e.id == id) return &e;
    return nullptr;
}

const ServicesSettings::Entry* ServicesSettings::FindAchievement(const std::string& id) const {
    for (const Entry& e : achievements)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace platform
