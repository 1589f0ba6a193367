#include "ValueRule.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "ParamControl.h"
#include "ParamValue.h"
#include "Regexp.h"

namespace {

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

void ParseValueRules(const std::map<std::string, std::string>& params, ValueRules& rules)
{
    static const CRegexpT<char> paramName("paramname(\\d{1,5})");
    static const CRegexpT<char> withoutStep("(\\d+\\.?\\d*)(\\+{2}|-{2})");
    static const CRegexpT<char> withStep("(\\d+\\.?\\d*)(\\+{2}|-{2})(\\d+\\.?\\d*)");

    for (const auto& p : params) {
        MatchResultT name = paramName.MatchExact(p.first);
        if (!name.IsMatched()) continue;
        std::string value = ParamValue(params, "value" + name.Group(p.first, 1));
        if (value == Kordal::CURRENT_VALUE) continue;
        if (withoutStep.MatchExact(value).IsMatched()) value += "1";

        ValueRule rule;
        MatchResultT m = withStep.MatchExact(value);
        if (m.IsMatched()) {
            rule.start = m.Group(value, 1);
            rule.kind = m.Group(value, 2) == "++" ? RULE_INCREMENT : RULE_DECREMENT;
            rule.step = m.Group(value, 3);
        } else {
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
