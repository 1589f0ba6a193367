#pragma once
// The decoded request of a page: the raw query is split at "&" into
// name=value pieces, then each name and value is percent-decoded, so an
// encoded "&" or "=" stays in them; the first value of a name wins. `query`
// holds the whole query percent-decoded.
#include <map>
#include <set>
#include <string>

class CCgiRequest {
public:
    explicit CCgiRequest(std::string query);
    virtual ~CCgiRequest();

    std::string UriDecode(const std::string& text);
    void Parse();
    void ParseD();  // debugging form of Parse: last value wins, pairs printed

    std::string query;
    std::map<std::string, std::string> params;
    // The names whose first value did not arrive whole, so that a page that
    // stores a value can tell: the value was cut at a decoded NUL, or the
    // piece was dropped for a decoded line feed in its value while the name
    // had no value yet (the name is then missing from params, unless a later
    // piece gave it one).
    std::set<std::string> cutNames;

private:
    std::string raw_;  // the query as it came, which Parse splits
};

// The raw request text: the query string of a GET request, or the first line
// (at most CONTENT_LENGTH bytes) of a POST body.
std::string Init();

// True when the last Init took nothing because the first line of the POST
// body ran past the bound of what a request may carry.
bool InitBodyTooLarge();

// Copies src..end into dst, turning "+" into a blank and %xx into its byte,
// then appends a line feed and a NUL. dst must hold (end - src) + 2 bytes.
int unencode(char* src, char* end, char* dst);
