#pragma once
// The display order of the keys of a tag list: both orders are "x goes before
// y" predicates for a stable sort, so that keys of equal weight keep their
// order in the section.
#include <string>

// Archive list: "Смп<a>.Перо<b>" by recorder, then pen. The weight is
// a * 1000000 + b modulo 2^32, compared unsigned; a key without the numbers
// weighs 0 in them.
bool CompareTrendKeys(const std::string& x, const std::string& y);

// Operative list: by variable type ("АВ" ... "ПЦ", 100000 apart), then number.
// The weight is the type's weight plus the number, a signed 32-bit sum; an
// unknown type weighs 0.
bool CompareAttachKeys(const std::string& x, const std::string& y);

// The weights themselves.
unsigned long TrendKeyWeight(const std::string& key);
long AttachKeyWeight(const std::string& key);
