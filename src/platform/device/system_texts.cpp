/*
 * Turns a text key into words in the device's language. Each language has a constant table,
 * searched by key; a text missing from the chosen table is taken from the English one. The
 * placeholders in braces are filled in afterwards on a copy, so the tables themselves never
 * change.
 */
#include "platform/device/system_texts.hpp"

#include "platform/core/world.hpp"
#include "platform/device/device.hpp"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// The view points at a string literal, which lives as long as the program, so Find can hand it out
// without a copy.
struct TextEntry {
    SystemText key;
    std::string_view text;
};

// The last resort for every language: a key missing here and in the spoken language's table comes
// out as an empty string. The order of the rows does not matter, but a placeholder must be spelled
// as the callers' fills name it.
constexpr TextEntry kEnglish[] = {
    {SystemText::SignInTitle, "Sign in"},
    {SystemText::SignInQuestion, "Play as {name}?"},
    {SystemText::SignInOnlineQuestion, "Play online as {name}?"},
    {SystemText::SignInButton, "Sign in"},
    {SystemText::Cancel, "Cancel"},
    {SystemText::Close, "Close"},
    {SystemText::Erase, "Erase"},
    {SystemText::HaveTransferCode, "I have a transfer code"},
    {SystemText::TransferCode, "Transfer code"},
    {SystemText::TypeTheCode, "Type the code your other device shows."},
    {SystemText::CodeLength, "A code has {count} characters."},
    {SystemText::SigningIn, "Signing in..."},
    {SystemText::ServerUnreachableTryAgain, "The server cannot be reached. Try again."},
    {SystemText::CodeNotAccepted, "That code is mistyped, spent or expired."},
    {SystemText::TooManyTries, "Too many tries. Wait a moment."},
    {SystemText::CannotSignInNow, "The server cannot sign you in now."},
    {SystemText::AskingForCode, "Asking the server for a code..."},
    {SystemText::CodeToType, "On your other device, sign in with the code {code} within {minutes} minutes."},
    {SystemText::CannotMakeCode, "The server cannot make a code now."},
    {SystemText::Loading, "Loading..."},
    {SystemText::Leaderboards, "Leaderboards"},
    {SystemText::Achievements, "Achievements"},
    {SystemText::ServerUnreachable, "The server cannot be reached"},
    {SystemText::NoScores, "No scores yet"},
    {SystemText::NoAchievements, "No achievements"},
    {SystemText::Unlocked, "Unlocked"},
    {SystemText::Locked, "Locked"},
    {SystemText::TestAd, "Test Ad"},
    {SystemText::RewardIn, "Reward in {seconds} s"},
};

// Brazilian Portuguese, which a phone set to any Portuguese shows.
constexpr TextEntry kPortuguese[] = {
    {SystemText::SignInTitle, "Entrar"},
    {SystemText::SignInQuestion, "Jogar como {name}?"},
    {SystemText::SignInOnlineQuestion, "Jogar online como {name}?"},
    {SystemText::SignInButton, "Entrar"},
    {SystemText::Cancel, "Cancelar"},
    {SystemText::Close, "Fechar"},
    {SystemText::Erase, "Apagar"},
    {SystemText::HaveTransferCode, "Entrar com um código"},
    {SystemText::TransferCode, "Transferir conta"},
    {SystemText::TypeTheCode, "Digite o código que o seu outro aparelho mostra."},
    {SystemText::CodeLength, "Um código tem {count} caracteres."},
    {SystemText::SigningIn, "Entrando..."},
    {SystemText::ServerUnreachableTryAgain, "Não foi possível falar com o servidor. Tente de novo."},
    {SystemText::CodeNotAccepted, "Esse código foi digitado errado, já foi usado ou expirou."},
    {SystemText::TooManyTries, "Tentativas demais. Espere um pouco."},
    {SystemText::CannotSignInNow, "O servidor não consegue fazer você entrar agora."},
    {SystemText::AskingForCode, "Pedindo um código ao servidor..."},
    {SystemText::CodeToType, "No seu outro aparelho, entre com o código {code} em até {minutes} minutos."},
    {SystemText::CannotMakeCode, "O servidor não consegue gerar um código agora."},
    {SystemText::Loading, "Carregando..."},
    {SystemText::Leaderboards, "Placares"},
    {SystemText::Achievements, "Conquistas"},
    {SystemText::ServerUnreachable, "Não foi possível falar com o servidor"},
    {SystemText::NoScores, "Nenhuma pontuação ainda"},
    {SystemText::NoAchievements, "Nenhuma conquista"},
    {SystemText::Unlocked, "Desbloqueada"},
    {SystemText::Locked, "Bloqueada"},
    {SystemText::TestAd, "Anúncio de teste"},
    {SystemText::RewardIn, "Recompensa em {seconds} s"},
};

// Takes the array by reference so that its length N is deduced and tables of different lengths
// work. The search is linear, and of two rows with the same key the first would win.
template <std::size_t N>
std::optional<std::string_view> Lookup(const TextEntry (&table)[N], SystemText key) {
    const auto* found = std::find_if(std::begin(table), std::end(table), [key](const TextEntry& e) { return e.key == key; });
    if (found == std::end(table)) return std::nullopt;
    return found->text;
}

void Fill(std::string& text, std::string_view placeholder, const std::string& value) {
    // Built by appending: GCC 12 misreads the sum of literals and a string in release builds.
    std::string marker(1, '{');
    marker.append(placeholder);
    marker += '}';
    // The search resumes behind the inserted value, so a value that contains the marker itself is
    // not replaced again without end. In "Play as {name}?" the marker is at 8; with "Ana" the text
    // becomes "Play as Ana?" and the search goes on from 11.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

// The language is read once, here: an override set on the device later does not reach a
// SystemTexts already made.
SystemTexts SystemTexts::Of(const World& world) {
    const Device* device = world.FindService<Device>();
    return SystemTexts(device ? device->SystemLanguage() : Language::English);
}

// Looks in one table only and does not fall back, so a caller can tell a missing translation from
// a present one.
std::optional<std::string_view> SystemTexts::Find(Language language, SystemText key) {
    return language == Language::Portuguese ? Lookup(kPortuguese, key) : Lookup(kEnglish, key);
}

// The fallback comes before the fills, so an English text standing in for a missing one gets its
// values too. A fill whose marker the text lacks changes nothing.
std::string SystemTexts::operator()(SystemText key, const Fills& fills) const {
    std::string text(Find(spoken, key).value_or(Find(Language::English, key).value_or("")));
    for (const auto& [placeholder, value] : fills) Fill(text, placeholder, value);
    return text;
}

}  // namespace platform
