/*
 * PortIdKinds sorts a port id by the shape of its text. FindTemplateChanel walks the channel
 * sections in order and checks each one's port id, then the driver keys in its options section.
 */
#include "TemplateChanel.h"

#include "Ports.h"
#include "Regexp.h"

namespace Kordal {

unsigned PortIdKinds(const std::string& portID)
{
    static const CRegexpT<char> serial("\\d{1,5}");
    static const CRegexpT<char> udp("(.*);(.*);(.*)");
    static const CRegexpT<char> tcp("(.*);(.*)");
    // The order matters: "a;b;c" also matches the TCP pattern, because ".*" can take a ";", so UDP
    // has to be tried first.
    if (serial.MatchExact(portID).IsMatched()) return SERIAL;
    if (udp.MatchExact(portID).IsMatched()) return UDP;
    if (tcp.MatchExact(portID).IsMatched()) return TCP;
    return 0;
}

bool FindTemplateChanel(const SECTIONS& sections, const std::string& portID, const std::string& typeUSO,
                        const std::string& typeProtocol, unsigned mask, std::string& number)
{
    for (const ChanelSection& chanel : ChanelSections(sections, mask)) {
        if (PortId(PortOfSection(chanel.kind, chanel.keys)) != portID) continue;
        const std::string options = OptionsSectionName(chanel.number);
        if (FirstValue(sections, options, "type_USO") != typeUSO) continue;
        if (FirstValue(sections, options, "type_protocol") != typeProtocol) continue;
        number = chanel.number;
        return true;
    }
    return false;
}

}  // namespace Kordal
