#pragma once
// Escaping of request and INI text that is spliced into markup and into
// links' queries.
#include <cstdio>
#include <string>
#include <string_view>

namespace KordalEscapeDetail {

// The character reference of each byte HTML escaping replaces; null for the rest.
struct Replacements {
    const char* of[256];
};

constexpr Replacements HtmlReplacements()
{
    Replacements r{};
    r.of[static_cast<unsigned char>('&')] = "&amp;";
    r.of[static_cast<unsigned char>('<')] = "&lt;";
    r.of[static_cast<unsigned char>('>')] = "&gt;";
    r.of[static_cast<unsigned char>('"')] = "&quot;";
    r.of[static_cast<unsigned char>('\'')] = "&#39;";
    return r;
}

inline constexpr Replacements HTML = HtmlReplacements();

// The bytes that would end or split a value in a link's query, or change it
// as a browser reads it ("+" as a blank, "%" and two hex digits as a byte, a
// tab dropped from anywhere in the link).
constexpr Replacements QueryReplacements()
{
    Replacements r{};
    r.of[static_cast<unsigned char>('\t')] = "%09";
    r.of[static_cast<unsigned char>('%')] = "%25";
    r.of[static_cast<unsigned char>('&')] = "%26";
    r.of[static_cast<unsigned char>('=')] = "%3D";
    r.of[static_cast<unsigned char>('+')] = "%2B";
    r.of[static_cast<unsigned char>('#')] = "%23";
    return r;
}

inline constexpr Replacements QUERY = QueryReplacements();

// A query value inside a quoted attribute: percent-encoded first, then
// escaped as markup (no "&" is left to escape).
constexpr Replacements HrefReplacements()
{
    Replacements r = HtmlReplacements();
    for (int b = 0; b < 256; ++b)
        if (QUERY.of[b]) r.of[b] = QUERY.of[b];
    return r;
}

inline constexpr Replacements HREF = HrefReplacements();

inline void AppendReplaced(std::string& out, std::string_view text, const Replacements& table)
{
    size_t start = 0;  // the first byte not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const char* replacement = table.of[static_cast<unsigned char>(text[i])];
        if (!replacement) continue;
        out.append(text, start, i - start);
        out += replacement;
        start = i + 1;
    }
    out.append(text, start, std::string_view::npos);
}

inline std::string Replaced(std::string_view text, const Replacements& table)
{
    std::string out;
    out.reserve(text.size());
    AppendReplaced(out, text, table);
    return out;
}

// A browser trims blanks and C0 controls from the ends of a link; DEL is no
// C0 control and stays.
inline bool TrimmedFromLink(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// AppendReplaced for the value that ends a link: a last byte a browser would
// trim is percent-encoded; the bytes before it stay inside the link.
inline void AppendLastReplaced(std::string& out, std::string_view text, const Replacements& table)
{
    const bool trimmed = !text.empty() && TrimmedFromLink(text.back());
    AppendReplaced(out, trimmed ? text.substr(0, text.size() - 1) : text, table);
    if (!trimmed) return;
    static const char hex[] = "0123456789ABCDEF";
    const unsigned char last = static_cast<unsigned char>(text.back());
    out += '%';
    out += hex[last >> 4];
    out += hex[last & 0xF];
}

inline std::string LastReplaced(std::string_view text, const Replacements& table)
{
    std::string out;
    out.reserve(text.size() + 2);
    AppendLastReplaced(out, text, table);
    return out;
}

}  // namespace KordalEscapeDetail

// Appends text escaped for HTML element content and quoted attribute values.
inline void AppendHtmlEscaped(std::string& out, std::string_view text)
{
    KordalEscapeDetail::AppendReplaced(out, text, KordalEscapeDetail::HTML);
}

// Text for HTML element content and quoted attribute values.
inline std::string HtmlEscape(const std::string& text)
{
    return KordalEscapeDetail::Replaced(text, KordalEscapeDetail::HTML);
}

namespace KordalEscapeDetail {

inline bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsAsciiHex(char c)
{
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the character reference at text[at] ("&name;", "&#n;" or
// "&#xh;"), or 0 when no well-formed reference begins there.
inline size_t ReferenceLength(const std::string& text, size_t at)
{
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const size_t digits = i;
        while (i < text.size() && (hex ? IsAsciiHex(text[i]) : IsAsciiDigit(text[i]))) ++i;
        if (i == digits) return 0;
    } else {
        if (i >= text.size() || !IsAsciiAlpha(text[i])) return 0;
        while (i < text.size() && (IsAsciiAlpha(text[i]) || IsAsciiDigit(text[i]))) ++i;
    }
    return i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

}  // namespace KordalEscapeDetail

// Display-only text from a description file (a title, a link text, a table
// cell): well-formed character references ("&laquo;", "&#8212;", "&#x2014;")
// stay as they are, everything else is escaped as HtmlEscape does. Never for
// form values, which must come back as they were.
inline std::string HtmlEscapeText(const std::string& text)
{
    std::string out;
    size_t start = 0;  // the first character not yet copied
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t reference = text[i] == '&' ? KordalEscapeDetail::ReferenceLength(text, i) : 0;
        if (!reference) continue;
        AppendHtmlEscaped(out, std::string_view(text).substr(start, i - start));
        out.append(text, i, reference);
        i += reference - 1;
        start = i + 1;
    }
    AppendHtmlEscaped(out, std::string_view(text).substr(start));
    return out;
}

// Text for the inside of a JavaScript string literal (either quote), safe also
// when the script stands in an HTML attribute or a <script> element.
// Bytes from 0x80 up (UTF-8) pass unchanged.
inline std::string JsEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || u == 0x7f || c == '\'' || c == '"' || c == '<' || c == '>' || c == '&' || c == '`') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Text for an attribute value written without quotes (as in href=...): escaped
// as markup, and white space, "=" and "`", which would end or bend such a
// value, as character references. Plain addresses and numbers stay as they are.
inline std::string HtmlEscapeUnquoted(const std::string& text)
{
    std::string out;
    for (char c : HtmlEscape(text)) {
        switch (c) {
        case ' ': out += "&#32;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\f': out += "&#12;"; break;
        case '=': out += "&#61;"; break;
        case '`': out += "&#96;"; break;
        default: out += c;
        }
    }
    return out;
}

// A parameter value for a link's query (a link, a script location, a form
// action): "%", "&", "=", "+", "#" and the tab percent-encoded, so that the
// target page gets the value whole; every other byte stays, so plain values
// keep their bytes. Escape the result for where it stands, or use the forms
// below.
inline std::string QueryValue(std::string_view value)
{
    return KordalEscapeDetail::Replaced(value, KordalEscapeDetail::QUERY);
}

// Appends a query value for a quoted attribute (href="..."): QueryValue, then
// HtmlEscape.
inline void AppendHrefValue(std::string& out, std::string_view value)
{
    KordalEscapeDetail::AppendReplaced(out, value, KordalEscapeDetail::HREF);
}

inline std::string HrefValue(std::string_view value)
{
    return KordalEscapeDetail::Replaced(value, KordalEscapeDetail::HREF);
}

// A query value for an attribute written without quotes (href=...):
// QueryValue, then HtmlEscapeUnquoted.
inline std::string UnquotedHrefValue(std::string_view value)
{
    return HtmlEscapeUnquoted(QueryValue(value));
}

// The forms above for the value that ends the link: a last byte that a browser
// trims from a link (a blank or a control byte, 0x00-0x20) is percent-encoded
// as well. In the middle of a link the value is written as above.
inline void AppendHrefLastValue(std::string& out, std::string_view value)
{
    KordalEscapeDetail::AppendLastReplaced(out, value, KordalEscapeDetail::HREF);
}

inline std::string HrefLastValue(std::string_view value)
{
    return KordalEscapeDetail::LastReplaced(value, KordalEscapeDetail::HREF);
}

inline std::string UnquotedHrefLastValue(std::string_view value)
{
    return HtmlEscapeUnquoted(KordalEscapeDetail::LastReplaced(value, KordalEscapeDetail::QUERY));
}
