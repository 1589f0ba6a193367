#include "AttackValues.h"

#include <cstdio>

namespace robustness {

const std::vector<AttackValue>& AttackValues()
{
    static const std::vector<AttackValue> values = {
        // Markup: out of an attribute or a script element into a new element,
        // a new attribute in each quoting, out of a textarea, out of a script string.
        {"script", "\"></script><script>alert(1)</script>", true},
        {"single-quoted attribute", "x' onmouseover='alert(2)' y='", true},
        {"double-quoted attribute", "x\" onmouseover=\"alert(3)", true},
        {"unquoted attribute", "1 onmouseover=alert(4)", true},
        {"textarea and img", "</textarea><img src=x onerror=alert(5)>", true},
        {"script string", "';alert(6);//", true},
        {"escaped script string", "\\';alert(7);//", true},
        {"quote", "'", true},
        // Path traversal and names with "/".
        {"traversal to /tmp", "../../../../tmp/evil", true},
        {"absolute traversal", "/../../../../tmp/evil", true},
        {"passwd", "../../etc/passwd", true},
        // Huge numbers and counts: past 32 bits, wrapping to small values
        // where they are cut to 32 bits, and one past the largest count.
        {"11 digits", "99999999999", false},
        {"-2^32+3", "-4294967293", false},
        {"2^32+1", "4294967297", false},
        {"count 100000", "100000", false},
        // NUL and line-feed bytes in front of markup and of an INI line.
        {"NUL", std::string("1") + '\0' + "\"><script>alert(8)</script>", false},
        {"line feed", std::string("1\n[Modules]\n") + kLineMarker + "=<script>alert(9)</script>", false},
        {"CR LF", std::string("1\r\n[General Options]\r\n") + kLineMarker + "=1", false},
    };
    return values;
}

std::string LargeValueUnit()
{
    return "\"></script><script>alert(10)</script>9999";
}

std::string Encode(const std::string& value)
{
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string Query(const std::vector<std::pair<std::string, std::string> >& pairs)
{
    std::string query;
    for (const auto& pair : pairs) {
        if (!query.empty()) query += "&";
        query += pair.first + "=" + Encode(pair.second);
    }
    return query;
}

}  // namespace robustness
