/*
 * Derives what the channel dialog and its save need from a section name and its values: defaults
 * for empty keys, a title numbered from the section's port digits, a check that the name survives
 * being written, and the stored summary line. None of it reads or writes the file.
 */
#include "CsdChannel.h"

#include "KordalNumbers.h"
#include "Regexp.h"
#include "StorableText.h"

const char* const CSD_KEYS[8] = {"tty",          "tel",          "tout",       "com_baud",
                                 "com_databits", "com_stopbits", "com_parity", "Init_str"};

std::string CsdDefault(const std::string& key)
{
    if (key == "tty") return "ttyS2";
    if (key == "tout") return "60";
    if (key == "com_baud") return "115200";
    if (key == "com_databits") return "8";
    if (key == "com_stopbits") return "1";
    if (key == "com_parity") return "not";
    return "";
}

std::string Extract_ttyS_Number(std::string section)
{
    static const CRegexpT<char> pattern("ttyS(\\d{1,5})_add");
    MatchResultT m = pattern.MatchExact(section);
    return m.IsMatched() ? m.Group(section, 1) : std::string();
}

// For "ttyS2_add" the digits are "2", so the title reads Порт №3(ttyS2): the shown number counts
// from one.
std::string CsdTitle(const std::string& section)
{
    const std::string digits = Extract_ttyS_Number(section);
    return "Порт №" + LongToText(ReadLong(digits) + 1) + "(ttyS" + digits + ")";
}

std::string CsdSectionName(const std::string& section)
{
    return "[" + section + "]";
}

bool IsStorableSection(const std::string& section)
{
    if (section.empty()) return false;
    for (char c : section) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes are compared as unsigned so that bytes of UTF-8 text, at 0x80 and above, are not
        // taken for control characters.
        if (c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return Kordal::RoundTripsCp866(section);
}

std::string CsdSummary(const std::string& tty, const std::string& tel, const std::string& tout)
{
    return tty + ", tel-" + tel + ",tout-" + tout;
}
