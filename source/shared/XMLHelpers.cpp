/*
 * Provides string helpers for the settings tree: ASCII case-blind comparison and replacement,
 * splitting at a separator, and the entity coding of XML text. None of them changes bytes above
 * 0x7F, so UTF-8 passes through unchanged.
 */
#include "shared/XMLHelpers.h"

#include "shared/TextCodec.h"

bool XmlSameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string XmlSplitAt(std::string_view s, std::string_view sep, bool before, bool emptyIfMissing)
{
    // An empty separator counts as missing.
    const size_t p = sep.empty() ? std::string_view::npos : s.find(sep);
    if (p == std::string_view::npos) return emptyIfMissing ? std::string() : std::string(s);
    return before ? std::string(s.substr(0, p)) : std::string(s.substr(p + sep.size()));
}

std::string XmlReplaceText(std::string_view s, std::string_view oldText, std::string_view newText,
                           bool ignoreCase, bool all)
{
    if (oldText.empty()) return std::string(s);
    // The search runs on upper-cased copies, but the pieces come from the original; UpperAscii
    // keeps every byte position, so positions found in hay are valid in s. 'xABy' with old 'ab'
    // and ignoreCase gives 'x', then New, then 'y'.
    const std::string hay = ignoreCase ? UpperAscii(s) : std::string(s);
    const std::string needle = ignoreCase ? UpperAscii(oldText) : std::string(oldText);
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t p = hay.find(needle, from);
        if (p == std::string::npos) break;
        out.append(s.substr(from, p - from));
        out.append(newText);
        // Searching resumes after the match, so replacements never overlap and inserted text is
        // never searched again.
        from = p + needle.size();
        if (!all) break;
    }
    out.append(s.substr(from));
    return out;
}

std::string XmlEscape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        // Apostrophes are written as they are, although reading also decodes &apos;.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string XmlUnescape(std::string_view s)
{
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&') {
            // Decoding is a single pass: '&amp;lt;' becomes '&lt;', and an unknown entity such as
            // '&#65;' is copied as text.
            for (const auto &[name, ch] : entities) {
                if (s.substr(i, name.size()) == name) {
                    out += ch;
                    i += name.size();
                    done = true;
                    break;
                }
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}
