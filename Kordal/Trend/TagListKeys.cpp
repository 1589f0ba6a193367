/*
 * Computes the sort weights of archive and operative list keys and compares keys by them. The byte
 * offsets count each Cyrillic letter as two bytes.
 */
#include "TagListKeys.h"

#include <cstdint>

#include "KordalNumbers.h"

namespace {

// The decimal number at the start of key's bytes from position from on; a
// position past the end gives 0.
long NumberFrom(const std::string& key, std::string::size_type from)
{
    if (from > key.size()) return 0;
    return ReadLong(key.substr(from));
}

const std::string::size_type RECORDER_AT = sizeof("Смп") - 1;  // 6 bytes
const std::string::size_type PEN_WORD = sizeof(".Перо") - 1;   // 9 bytes
const std::string::size_type PEN_WITHOUT_DOT = 8;
const std::string::size_type TYPE_BYTES = 4;  // two Cyrillic letters

struct VariableType {
    const char* code;
    int32_t weight;
};

const VariableType kTypes[] = {
    {"АВ", 100000}, {"ВА", 200000}, {"ВД", 300000}, {"ДВ", 400000},
    {"РВ", 500000}, {"ПВ", 600000}, {"ПЛ", 700000}, {"ПЦ", 800000},
};

}  // namespace

unsigned long TrendKeyWeight(const std::string& key)
{
    const std::string::size_type dot = key.find('.');
    const long a = NumberFrom(key, RECORDER_AT);
    // For "Смп3.Перо12" the dot is at byte 7, so the pen number is read from byte 16 and is 12;
    // the weight is 3 * 1000000 + 12 = 3000012.
    const long b = NumberFrom(key, dot == std::string::npos ? PEN_WITHOUT_DOT : dot + PEN_WORD);
    return static_cast<uint32_t>(static_cast<uint32_t>(a) * 1000000u + static_cast<uint32_t>(b));
}

long AttachKeyWeight(const std::string& key)
{
    if (key.size() < TYPE_BYTES) return 0;
    uint32_t t = 0;
    for (const VariableType& type : kTypes)
        if (key.compare(0, TYPE_BYTES, type.code) == 0) t = static_cast<uint32_t>(type.weight);
    const long n = NumberFrom(key, TYPE_BYTES);
    // For "ВА7", the first four bytes match "ВА" (200000) and the number from byte 4 is 7, so the
    // weight is 200007.
    return static_cast<int32_t>(t + static_cast<uint32_t>(n));
}

bool CompareTrendKeys(const std::string& x, const std::string& y)
{
    return TrendKeyWeight(x) < TrendKeyWeight(y);
}

bool CompareAttachKeys(const std::string& x, const std::string& y)
{
    return AttachKeyWeight(x) < AttachKeyWeight(y);
}
