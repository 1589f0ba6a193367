#include "AttackValues.h"

#include <cstdio>
#include <set>

namespace robustness {

const std::vector<AttackValue>& AttackValues()
{
    static const std::vector<AttackValue> values = {
        // Markup: out of an attribute or a script element into a new element,
        // a new attribute in each quoting, out of a textarea, out of a script string.
        {"script", "\"></script><script>alert(1)</script>", ValueKind::Markup, true},
        {"single-quoted attribute", "x' onmouseover='alert(2)' y='", ValueKind::Markup, false},
        {"double-quoted attribute", "x\" onmouseover=\"alert(3)", ValueKind::Markup, false},
        {"unquoted attribute", "1 onmouseover=alert(4)", ValueKind::Markup, false},
        {"textarea and img", "</textarea><img src=x onerror=alert(5)>", ValueKind::Markup, false},
        {"script string", "';alert(6);//", ValueKind::Markup, false},
        {"escaped script string", "\\';alert(7);//", ValueKind::Markup, false},
        {"quote", "'", ValueKind::Markup, false},
        // Path traversal and names with "/".
        {"traversal to /tmp", "../../../../tmp/evil", ValueKind::Traversal, true},
        {"absolute traversal", "/../../../../tmp/evil", ValueKind::Traversal, false},
        {"passwd", "../../etc/passwd", ValueKind::Traversal, false},
        // Huge numbers and counts: past 32 bits, wrapping to small values
        // where they are cut to 32 bits, and one past the largest count.
        {"11 digits", "99999999999", ValueKind::Number, false},
        {"-2^32+3", "-4294967293", ValueKind::Number, false},
        {"2^32+1", "4294967297", ValueKind::Number, false},
        {"count 100000", "100000", ValueKind::Number, false},
        // NUL and line-feed bytes in front of markup and of an INI line.
        {"NUL", std::string("1") + '\0' + "\"><script>alert(8)</script>", ValueKind::Bytes, false},
        {"line feed", std::string("1\n[Modules]\n") + kLineMarker + "=<script>alert(9)</script>", ValueKind::Bytes,
         false},
        {"CR LF", std::string("1\r\n[General Options]\r\n") + kLineMarker + "=1", ValueKind::Bytes, false},
    };
    return values;
}

bool AppliesTo(const AttackValue& value, const std::string& param)
{
    static const std::set<std::string> names = {"",          "SectionName",    "type_USO", "type_protocol",
                                                "type_USO1", "type_protocol1", "TypeUSO",  "TypeProtocol",
                                                "typeUSO",   "typeProtocol"};
    static const std::set<std::string> numbers = {
        "com", "com_new", "count", "IP_port_remote", "IP_port_local",    "IP_port_remote_new", "IP_port_local_new",
        "key", "console", "USO",   "USO1",           "ChanelSectionNum", "sectionNumber"};
    switch (value.kind) {
    case ValueKind::Traversal: return names.count(param) != 0;
    case ValueKind::Number: return numbers.count(param) != 0;
    default: return true;
    }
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

std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string query;
    for (const auto& pair : pairs) {
        if (!query.empty()) query += "&";
        query += pair.first + "=" + Encode(pair.second);
    }
    return query;
}

}  // namespace robustness
