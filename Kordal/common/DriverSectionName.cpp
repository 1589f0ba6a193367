#include "DriverSectionName.h"

namespace Kordal {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char kChannel[] = ")Channel";
const size_t kChannelLength = sizeof kChannel - 1;

}  // namespace

bool ParseDriverSectionName(const std::string& text, std::string& typeUSO, std::string& typeProtocol,
                            std::string& chanelNumber)
{
    // "." never takes a line feed, and every byte but the suffix's lies in a group.
    if (text.find('\n') != std::string::npos) return false;

    // The channel number is the whole run of digits at the end: the "l" of
    // "Channel" before it is no digit.
    size_t digits = 0;
    while (digits < text.size() && IsDigit(text[text.size() - 1 - digits])) ++digits;
    if (digits < 1 || digits > 5) return false;
    const size_t numberAt = text.size() - digits;
    if (numberAt < kChannelLength || text.compare(numberAt - kChannelLength, kChannelLength, kChannel) != 0)
        return false;

    // The driver part before ")Channel": type_USO up to its last "(".
    const size_t driverEnd = numberAt - kChannelLength;
    const size_t open = driverEnd == 0 ? std::string::npos : text.rfind('(', driverEnd - 1);
    if (open == std::string::npos) return false;

    typeUSO = text.substr(0, open);
    typeProtocol = text.substr(open + 1, driverEnd - open - 1);
    chanelNumber = text.substr(numberAt);
    return true;
}

bool ParseDeviceSectionName(const std::string& text, std::string& usoNumber, std::string& typeUSO,
                            std::string& typeProtocol, std::string& chanelNumber)
{
    if (text.compare(0, 3, "USO") != 0) return false;
    // The device number takes up to five digits; how many it takes does not
    // change whether the rest matches, so it takes all it can.
    size_t digits = 0;
    while (digits < 5 && 3 + digits < text.size() && IsDigit(text[3 + digits])) ++digits;
    if (digits == 0) return false;
    std::string type, protocol, chanel;
    if (!ParseDriverSectionName(text.substr(3 + digits), type, protocol, chanel)) return false;
    usoNumber = text.substr(3, digits);
    typeUSO = type;
    typeProtocol = protocol;
    chanelNumber = chanel;
    return true;
}

}  // namespace Kordal
