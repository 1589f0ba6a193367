#include "ValueRule.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "ParamControl.h"
#include "ParamValue.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the number that starts at from: digits, at most one ".", more
// digits. from itself when no digit comes first. Read as far as it goes: a
// shorter number never helps, since no operator byte can lie inside it.
size_t NumberEnd(const std::string& text, size_t from)
{
    size_t end = from;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == from) return from;
    if (end < text.size() && text[end] == '.') ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end;
}

// A whole value "<start>++<step>" or "<start>--<step>", each number as
// NumberEnd reads it; without the step it is 1. One pass over the value.
bool ReadCountingRule(const std::string& value, ValueRule& rule)
{
    const size_t op = NumberEnd(value, 0);
    if (op == 0 || value.size() - op < 2) return false;
    if ((value[op] != '+' && value[op] != '-') || value[op + 1] != value[op]) return false;
    const size_t stepAt = op + 2;
    if (NumberEnd(value, stepAt) != value.size()) return false;
    rule.start = value.substr(0, op);
    rule.kind = value[op] == '+' ? RULE_INCREMENT : RULE_DECREMENT;
    rule.step = stepAt < value.size() ? value.substr(stepAt) : "1";
    return true;
}

// The text read as strtod reads it, within the 32-bit range, cut toward zero.
long long Int32Part(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<long long>(value);
}

long long Saturate32(long long value)
{
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return value;
}

}  // namespace

bool ParamNameNumber(const std::string& name, std::string& k)
{
    const size_t prefix = sizeof "paramname" - 1;
    if (name.compare(0, prefix, "paramname") != 0) return false;
    const size_t digits = name.size() - prefix;
    if (digits < 1 || digits > 5) return false;
    for (size_t i = prefix; i < name.size(); ++i)
        if (!IsDigit(name[i])) return false;
    k = name.substr(prefix);
    return true;
}

void ParseValueRules(const std::map<std::string, std::string>& params, ValueRules& rules)
{
    for (const auto& p : params) {
        std::string k;
        if (!ParamNameNumber(p.first, k)) continue;
        const std::string& value = ParamValue(params, "value" + k);
        if (value == Kordal::CURRENT_VALUE) continue;

        ValueRule rule;
        if (!ReadCountingRule(value, rule)) {
            rule.start = value;
            rule.kind = RULE_PLAIN;
            rule.step = "0";
        }
        rules[p.second] = rule;
    }
}

std::string NextRuleValue(ValueRule& rule)
{
    if (rule.kind == RULE_PLAIN) return rule.start;
    const long steps = rule.counter++;
    const int sign = rule.kind == RULE_INCREMENT ? 1 : -1;
    if (rule.start.find('.') == std::string::npos) {
        const long long step = Int32Part(rule.step) * steps;
        return std::to_string(Saturate32(Int32Part(rule.start) + sign * step));
    }
    std::ostringstream text;
    text << std::strtod(rule.start.c_str(), nullptr) + sign * (steps * std::strtod(rule.step.c_str(), nullptr));
    return text.str();
}
