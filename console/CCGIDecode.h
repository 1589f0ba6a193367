#pragma once
// The decoded query string: (name, value) pairs in query order, duplicates
// kept; names stay as written, values are URL-decoded.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CCGIDecode {
public:
    CCGIDecode();
    virtual ~CCGIDecode();

    // Fills the pairs from QUERY_STRING. -1 when it is unset or a piece is
    // malformed (the pairs read before that piece stay).
    int ParseQuery();
    // Splits one piece at its first "=" and decodes the value.
    static int SplitPair(const std::string& piece, std::string& name, std::string& value);
    // "+" becomes a blank, "%hh" one byte; -1 on a malformed escape.
    static int UrlDecode(const std::string& text, std::string& output);

    // Value of the first pair with exactly this name; -1 (value untouched) if none.
    int Lookup(const std::string& name, std::string& value) const;

    void First();
    bool AtEnd() const;
    void Next();
    void Current(std::string& name, std::string& value) const;

private:
    int ParseText(const std::string& query);

    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::size_t m_cursor;
};
