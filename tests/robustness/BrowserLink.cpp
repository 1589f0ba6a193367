/*
 * Turns links and queries taken from pages into what a browser would request. ResolveLink trims an
 * href, drops its fragment, splits off the query and resolves the path against the page's own
 * path. BrowserParams splits a query into decoded name and value pairs. SentQuery percent-encodes
 * the bytes a browser escapes before sending. HexValue, ReadComponent and RemoveDotSegments are
 * helpers for the first two.
 */
#include "BrowserLink.h"

#include <cstdio>

namespace robustness {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ReadComponent(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path with its "." and ".." segments resolved; ".." above the root stays at the root.
std::string RemoveDotSegments(const std::string& path)
{
    std::vector<std::string> segments;
    size_t pos = 1;  // past the leading "/"
    for (;;) {
        const size_t slash = path.find('/', pos);
        const std::string segment = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        const bool last = slash == std::string::npos;
        // For example, "/a/b/../c" yields "/a/c", while "/a/b/.." yields "/a/" because the
        // trailing empty segment keeps the slash.
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            if (last) segments.push_back("");
        } else if (segment == ".") {
            if (last) segments.push_back("");
        } else {
            segments.push_back(segment);
        }
        if (last) break;
        pos = slash + 1;
    }
    std::string out;
    for (const std::string& segment : segments) out += "/" + segment;
    return out.empty() ? "/" : out;
}

}  // namespace

LinkTarget ResolveLink(const std::string& pagePath, const std::string& href)
{
    // Leading and trailing C0 controls and blanks trimmed, then tabs and line breaks dropped.
    auto trimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    size_t begin = 0, end = href.size();
    while (begin < end && trimmed(href[begin])) ++begin;
    while (end > begin && trimmed(href[end - 1])) --end;
    std::string url;
    for (size_t i = begin; i < end; ++i)
        if (href[i] != '\t' && href[i] != '\n' && href[i] != '\r') url += href[i];
    // The fragment is cut first, so a '?' inside it never starts a query.
    url = url.substr(0, url.find('#'));

    LinkTarget target;
    const size_t question = url.find('?');
    std::string path = url.substr(0, question);
    if (question != std::string::npos) {
        target.hasQuery = true;
        target.query = url.substr(question + 1);
    }
    // An empty path means the page itself: "?mode=2" on "/cgi-bin/x.cgi" targets "/cgi-bin/x.cgi".
    if (path.empty()) path = pagePath;
    // A relative path joins the page's directory: "y.cgi" on "/cgi-bin/x.cgi" becomes
    // "/cgi-bin/y.cgi".
    if (path[0] != '/') path = pagePath.substr(0, pagePath.rfind('/') + 1) + path;
    target.path = RemoveDotSegments(path);
    return target;
}

std::vector<std::pair<std::string, std::string>> BrowserParams(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> params;
    size_t pos = 0;
    // Using "<=" processes the piece after the last '&'. Empty pieces, as in "a=1&&b=2", add
    // nothing.
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        const std::string piece = query.substr(pos, amp - pos);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            params.emplace_back(ReadComponent(piece.substr(0, eq)),
                                eq == std::string::npos ? "" : ReadComponent(piece.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return params;
}

std::string SentQuery(const std::string& query)
{
    std::string out;
    for (char c : query) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Controls, space, bytes at or above 0x7f, quotes and angle brackets are escaped, so "a b"
        // becomes "a%20b". A '%' stays as it is, so existing escapes pass through unchanged.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace robustness
