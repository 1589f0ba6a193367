#pragma once
// The value rules of a group save: a value such as 10++5 (10, 15, 20 ...),
// 10--3 (10, 7, 4 ...), 5++ or 2.5-- (step 1) numbers the devices of a group
// one after the other; any other value is stored in every device as it is.
#include <map>
#include <string>

enum ValueRuleKind { RULE_INCREMENT = 1, RULE_DECREMENT = 2, RULE_PLAIN = 3 };

struct ValueRule {
    std::string start;  // the number, or the whole value of a plain rule
    int kind = RULE_PLAIN;
    std::string step;  // "0" for a plain rule
    long counter = 0;  // devices the rule has numbered so far
};

// Parameter name (an INI key) -> its rule, in byte order of the names.
typedef std::map<std::string, ValueRule> ValueRules;

// The k of a parameter name "paramname<k>", k of one to five digits.
bool ParamNameNumber(const std::string& name, std::string& k);

// The rules of a request: one per parameter paramname<k> (k of one to five
// digits), in name order, for the INI key it names and the value value<k>
// ("" when missing). A value equal to CURRENT_VALUE makes no rule; a later
// parameter naming the same key replaces an earlier rule. Names and values
// are read in one pass, so a value of any length is read at once.
void ParseValueRules(const std::map<std::string, std::string>& params, ValueRules& rules);

// The value of the rule for the next device of the group: the start moved by
// as many steps as devices were numbered before. A start without "." counts
// in 32-bit integers (start and step cut toward zero, within the 32-bit range,
// the result held there too); with "." in doubles, written like %g.
std::string NextRuleValue(ValueRule& rule);
