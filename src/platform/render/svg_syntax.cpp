#include "platform/render/svg_syntax.hpp"

#include <string>
#include <vector>

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameStart(unsigned char c) { return c == ':' || c == '_' || IsLetter(c) || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// How many continuation bytes follow a UTF-8 lead byte, or -1 when it cannot lead.
int ContinuationBytes(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// Valid UTF-8 without the control characters XML 1.0 forbids (all below 0x20 but tab, CR and LF).
bool IsXmlText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && !IsSpace(static_cast<char>(c))) return false;
            ++i;
            continue;
        }
        const int extra = ContinuationBytes(c);
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (std::size_t k = 1; k <= static_cast<std::size_t>(extra); ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

class SvgScanner {
public:
    explicit SvgScanner(std::string_view text) : text(text) {}

    bool Document() {
        if (text.starts_with("\xEF\xBB\xBF")) at = 3;
        if (!Misc(true)) return false;
        if (!Peek("<") || !Element()) return false;
        // Elements inside the root are read by the loop below, without recursion.
        while (!open.empty()) {
            if (!Content()) return false;
        }
        return Misc(false) && at == text.size();
    }

private:
    bool Peek(std::string_view s) const { return text.substr(at).starts_with(s); }
    void SkipSpace() {
        while (at < text.size() && IsSpace(text[at])) ++at;
    }
    // Moves past the next `end`; false when there is none.
    bool SkipPast(std::string_view end) {
        const std::size_t found = text.find(end, at);
        if (found == std::string_view::npos) return false;
        at = found + end.size();
        return true;
    }
    bool Name(std::string* out = nullptr) {
        const std::size_t start = at;
        if (at >= text.size() || !IsNameStart(static_cast<unsigned char>(text[at]))) return false;
        while (at < text.size() && IsNameChar(static_cast<unsigned char>(text[at]))) ++at;
        if (out) *out = std::string(text.substr(start, at - start));
        return true;
    }

    // Space, comments, processing instructions and (before the root) a document type.
    bool Misc(bool beforeRoot) {
        for (;;) {
            SkipSpace();
            if (Peek("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (Peek("<?")) {
                if (!SkipPast("?>")) return false;
            } else if (beforeRoot && Peek("<!DOCTYPE")) {
                if (!DocumentType()) return false;
            } else {
                return true;
            }
        }
    }
    bool DocumentType() {
        int brackets = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (c == '>' && brackets == 0) {
                ++at;
                return true;
            }
        }
        return false;
    }

    // An opening tag, or an empty element; the root must be svg.
    bool Element() {
        ++at;  // '<'
        std::string name;
        if (!Name(&name)) return false;
        if (open.empty() && name != "svg" && !name.ends_with(":svg")) return false;
        for (;;) {
            const bool spaced = at < text.size() && IsSpace(text[at]);
            SkipSpace();
            if (Peek("/>")) {
                at += 2;
                return true;
            }
            if (Peek(">")) {
                ++at;
                open.push_back(std::move(name));
                return true;
            }
            if (!spaced || !Attribute()) return false;
        }
    }
    bool Attribute() {
        if (!Name()) return false;
        SkipSpace();
        if (!Peek("=")) return false;
        ++at;
        SkipSpace();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
        const char quote = text[at++];
        const std::size_t end = text.find(quote, at);
        if (end == std::string_view::npos) return false;
        const std::string_view value = text.substr(at, end - at);
        at = end + 1;
        return value.find('<') == std::string_view::npos && References(value);
    }
    // Every '&' starts a reference: "&name;" or "&#digits;" or "&#xhex;".
    static bool References(std::string_view s) {
        for (std::size_t amp = s.find('&'); amp != std::string_view::npos; amp = s.find('&', amp + 1)) {
            const std::size_t semi = s.find(';', amp);
            if (semi == std::string_view::npos || semi == amp + 1) return false;
            for (std::size_t i = amp + 1; i < semi; ++i) {
                const auto c = static_cast<unsigned char>(s[i]);
                if (!(IsNameChar(c) || (i == amp + 1 && c == '#'))) return false;
            }
        }
        return true;
    }

    // The next piece inside the innermost open element: text, a comment, a CDATA section, a
    // processing instruction, a child element or the closing tag.
    bool Content() {
        const std::size_t lt = text.find('<', at);
        if (lt == std::string_view::npos) return false;  // the root is never closed
        if (!References(text.substr(at, lt - at))) return false;
        at = lt;
        if (Peek("<!--")) return SkipPast("-->");
        if (Peek("<![CDATA[")) return SkipPast("]]>");
        if (Peek("<?")) return SkipPast("?>");
        if (Peek("</")) {
            at += 2;
            std::string name;
            if (!Name(&name) || name != open.back()) return false;
            SkipSpace();
            if (!Peek(">")) return false;
            ++at;
            open.pop_back();
            return true;
        }
        return Element();
    }

    std::string_view text;
    std::size_t at = 0;
    std::vector<std::string> open;  // names of the elements open around `at`
};

}  // namespace

bool IsWellFormedSvg(std::string_view text) { return IsXmlText(text) && SvgScanner(text).Document(); }

}  // namespace platform
