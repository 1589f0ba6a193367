#pragma once
// How a browser reads a link of a page and what it sends when the link is
// followed: the address resolved against the page's own, the fragment cut,
// the query read as a browser's script reads it (URLSearchParams) and sent as
// the browser sends it.
#include <string>
#include <utility>
#include <vector>

namespace robustness {

struct LinkTarget {
    std::string path;   // absolute URL path, "." and ".." resolved
    std::string query;  // after the first "?", up to the fragment; raw
    bool hasQuery = false;
};

// The target of an href (character references already decoded) on the page
// at pagePath ("/Kordal/tree.cgi"): leading and trailing blanks and control
// bytes (0x00-0x20) trimmed, then tabs, line feeds and carriage returns
// dropped, as a browser's URL parser does; the fragment cut at the first "#",
// the path resolved against the page's folder.
LinkTarget ResolveLink(const std::string& pagePath, const std::string& href);

// The query's parameters in order, as a browser reads them: split at "&"
// (empty pieces skipped), each piece at its first "=", "+" read as a blank,
// "%" with two hexadecimal digits read as that byte.
std::vector<std::pair<std::string, std::string>> BrowserParams(const std::string& query);

// The query as a browser sends it: blanks, control bytes, quotes, "<", ">"
// and bytes from 0x80 up percent-encoded, the rest as it stands.
std::string SentQuery(const std::string& query);

}  // namespace robustness
