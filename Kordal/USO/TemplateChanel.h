#pragma once
// The template channel of the device pages: a channel on a given port that
// runs the same driver as the channel that gets new devices. listUSO lists its
// devices and addUSO copies the chosen one's tag lists, so both take the same
// channel: the first in section order.
#include <string>

#include "ChanelSections.h"

namespace Kordal {

// The channel kinds a port id can name, by its form: one to five digits a
// serial port, three parts separated by ";" a UDP endpoint, two parts a TCP
// endpoint; 0 for anything else (the empty text included).
unsigned PortIdKinds(const std::string& portID);

// The first channel section, in section order, of a kind in mask whose port
// id (com_number; IP_addr_remote;IP_port; IP_addr_remote;IP_port_remote;
// IP_port_local) equals portID and whose "[Options Channel<N>]" names the
// driver typeUSO/typeProtocol (missing keys read as empty). number becomes N
// as written; false when no channel passes.
bool FindTemplateChanel(const SECTIONS& sections, const std::string& portID, const std::string& typeUSO,
                        const std::string& typeProtocol, unsigned mask, std::string& number);

}  // namespace Kordal
