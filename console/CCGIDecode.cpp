/*
 * Parses the CGI query into (name, value) pairs, then serves them by name or by a cursor walk.
 * ParseQuery clears the pairs and cursor, then passes QUERY_STRING to ParseText, which cuts it at
 * each "&" and gives each piece to SplitPair, which decodes the value with UrlDecode. First,
 * AtEnd, Next and Current share m_cursor, an index into the pairs; Lookup ignores it.
 */
#include "CCGIDecode.h"

#include <cstdlib>
#include <new>

#include "KordalNumbers.h"

CCGIDecode::CCGIDecode() : m_cursor(0) {}

CCGIDecode::~CCGIDecode() {}

int CCGIDecode::ParseQuery()
{
    m_pairs.clear();
    m_cursor = 0;
    const char* query = std::getenv("QUERY_STRING");
    if (query == nullptr) return -1;
    try {
        return ParseText(query);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CCGIDecode::ParseText(const std::string& query)
{
    if (query.empty()) return 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t amp = query.find('&', start);
        std::size_t end = amp == std::string::npos ? query.size() : amp;
        std::string name, value;
        if (SplitPair(query.substr(start, end - start), name, value) != 0) return -1;
        m_pairs.emplace_back(std::move(name), std::move(value));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    m_cursor = 0;
    return 0;
}

int CCGIDecode::SplitPair(const std::string& piece, std::string& name, std::string& value)
{
    std::size_t eq = piece.find('=');
    // A piece without "=", including the empty piece between "&&" or after a trailing "&", fails
    // the whole parse.
    if (eq == std::string::npos) return -1;
    if (UrlDecode(piece.substr(eq + 1), value) != 0) return -1;
    name = piece.substr(0, eq);
    return 0;
}

int CCGIDecode::UrlDecode(const std::string& text, std::string& output)
{
    output.clear();
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '+') {
            output += ' ';
        } else if (c == '%') {
            // An escape needs two more characters: "%4" (length 2, i + 2 = 2) is refused, while
            // "%41" (length 3) passes.
            if (i + 2 >= length) return -1;
            int high = HexDigitValue(text[i + 1]);
            int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0) return -1;
            // The two hex digits make one byte, so "%41" gives 4 * 16 + 1 = 65.
            output += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            output += c;
        }
    }
    return 0;
}

int CCGIDecode::Lookup(const std::string& name, std::string& value) const
{
    for (const auto& pair : m_pairs) {
        if (pair.first == name) {
            value = pair.second;
            return 0;
        }
    }
    return -1;
}

void CCGIDecode::First()
{
    m_cursor = 0;
}

bool CCGIDecode::AtEnd() const
{
    return m_cursor >= m_pairs.size();
}

void CCGIDecode::Next()
{
    // Next stops at the end, so extra calls leave AtEnd true.
    if (m_cursor < m_pairs.size()) ++m_cursor;
}

void CCGIDecode::Current(std::string& name, std::string& value) const
{
    // At the end, name and value are left as they were.
    if (AtEnd()) return;
    name = m_pairs[m_cursor].first;
    value = m_pairs[m_cursor].second;
}
