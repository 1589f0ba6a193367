#pragma once
// Escaping of request and INI text that is spliced into markup.
#include <cstdio>
#include <string>

// Text for HTML element content and quoted attribute values.
inline std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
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
        } else if (u < 0x20 || u == 0x7f || c == '\'' || c == '"' || c == '<' || c == '>' ||
                   c == '&' || c == '`') {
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
