// The display orders of the two tag lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TagListKeys.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> keys, bool (*compare)(const std::string&, const std::string&))
{
    std::stable_sort(keys.begin(), keys.end(), compare);
    return keys;
}

TEST(TrendKeys, WeighRecorderThenPen)
{
    const struct {
        const char* key;
        unsigned long weight;
    } cases[] = {
        {"Смп1.Перо2", 1000002},
        {"Смп12.Перо345", 12000345},
        {"Смп4294.Перо967295", 4294967295ul},
        {"Смп4294.Перо967296", 0},      // wraps at 2^32
        {"Смп5000.Перо1", 705032705},   // 5000000001 modulo 2^32
        {"Смп-1.Перо1", 4293967297ul},  // a negative recorder weighs above every positive one
        {"Смп1.Перо-1", 999999},
        {"Смп 7.Перо 8", 7000008},             // strtol skips leading white space
        {"Смп99999999999.Перо0", 4293967296},  // saturates at 32 bits
        {"Нет привязки1", 0},
        {"", 0},
        {"x", 0},
        {"Смп", 0},                   // 6 bytes: the recorder starts at the end
        {"Смп1", 1000000},            // no ".": the pen from byte 8, past the end
        {"С.Перо7", 7},               // a "." before byte 6: the pen after it
        {"Смп3.", 3000000},           // ".Перо" would run past the end
        {"Смп3Перо42", 3000000 + 0},  // no ".": byte 8 is inside "Перо"
        {"Смп123", 123000003},        // no ".": the pen from byte 8, inside the recorder
    };
    for (const auto& c : cases) EXPECT_EQ(c.weight, TrendKeyWeight(c.key)) << c.key;
}

TEST(TrendKeys, SortsStablyByWeight)
{
    EXPECT_EQ((std::vector<std::string>{"Нет привязки1", "Смп1.Перо2", "Смп1.Перо10", "Смп2.Перо1"}),
              Sorted({"Смп2.Перо1", "Смп1.Перо10", "Смп1.Перо2", "Нет привязки1"}, CompareTrendKeys));
    // Equal weights keep their order.
    EXPECT_EQ((std::vector<std::string>{"Нет привязки2", "Нет привязки1", "x", "Смп1.Перо1"}),
              Sorted({"Смп1.Перо1", "Нет привязки2", "Нет привязки1", "x"}, CompareTrendKeys));
}

TEST(AttachKeys, WeighTypeThenNumber)
{
    const struct {
        const char* key;
        long weight;
    } cases[] = {
        {"АВ1", 100001},
        {"ВА1", 200001},
        {"ВД1", 300001},
        {"ДВ1", 400001},
        {"РВ1", 500001},
        {"ПВ1", 600001},
        {"ПЛ1", 700001},
        {"ПЦ1", 800001},
        {"ВА-5", 199995},
        {"АВ100000", 200000},
        {"ВА0", 200000},
        {"ВА", 200000},
        {"ВА 12", 200012},
        {"ХХ12", 12},
        {"Нет привязки1", 0},
        {"x", 0},
        {"", 0},
        {"АВ", 100000},
        {"\xD0\x90\xD0", 0},              // three bytes
        {"ПЦ2147483647", -2146683649},    // the signed 32-bit sum wraps
        {"АВ-99999999999", -2147383648},  // the number saturates at 32 bits, then the sum
        {"ab12", 0},
        {"abcd12", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(c.weight, AttachKeyWeight(c.key)) << c.key;
}

TEST(AttachKeys, SortsStablyByWeight)
{
    EXPECT_EQ((std::vector<std::string>{"Нет привязки1", "АВ9", "АВ10", "ВА2", "ПЦ1"}),
              Sorted({"ВА2", "АВ10", "АВ9", "ПЦ1", "Нет привязки1"}, CompareAttachKeys));
    EXPECT_EQ((std::vector<std::string>{"ВА-5", "АВ100000", "ВА0"}),
              Sorted({"АВ100000", "ВА0", "ВА-5"}, CompareAttachKeys));
    EXPECT_EQ((std::vector<std::string>{"ВА0", "АВ100000"}), Sorted({"ВА0", "АВ100000"}, CompareAttachKeys));
}

}  // namespace
