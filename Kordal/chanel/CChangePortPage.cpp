#include "CChangePortPage.h"

#include "ChanelSections.h"
#include "Ports.h"

using namespace Kordal;

CChangePortPage::CChangePortPage(std::string prolog, std::string query, std::string headExtra)
    : CBindPage(prolog, query, headExtra)
{
    comNumberNew = request->params["com_new"];
    portRemoteNew = request->params["IP_port_remote_new"];
    addrRemoteNew = request->params["IP_addr_remote_new"];
    portLocalNew = request->params["IP_port_local_new"];
    chanelTypeNew = request->params["ChanelType_new"];
}

CChangePortPage::~CChangePortPage() {}

// The first channel, in section-name order, of the request's kind that binds
// the request's driver and lies on the request's port takes the new port. It
// keeps its number, its driver section, its devices and its other keys.
void CChangePortPage::Build()
{
    const Kind kind = ChangeKind();
    if (kind != Kind::None) MoveChanel(kind);
    change.Finish(*this);
}

void CChangePortPage::MoveChanel(Kind kind)
{
    // A serial channel moves to a serial port; a network channel to the new
    // kind, if that is a network kind.
    if (!AcceptPort(kind == Kind::Serial ? kind : KindFromText(chanelTypeNew), "_new")) return;
    Pelmar::CPelmar& ini = *kordalIni;
    const Port oldPort = RequestPort(kind);
    for (SECTIONS::iterator it = ini.sections.begin(); it != ini.sections.end(); ++it) {
        std::string number;
        Kind sectionKind;
        if (!ParseChanelSection(it->first, MaskOf(kind), number, sectionKind)) continue;
        const KEYS* options = FindSection(ini.sections, OptionsSectionName(number));
        if (FirstValue(options, "type_USO") != typeUSO || FirstValue(options, "type_protocol") != typeProtocol)
            continue;
        if (!SamePort(PortOfSection(kind, &it->second), oldPort)) continue;

        if (kind == Kind::Serial) {
            WritePortKeys(ini, it->first, SerialPort(comNumberNew));
            break;
        }
        const Kind newKind = KindFromText(chanelTypeNew);
        if (newKind == Kind::Tcp || newKind == Kind::Udp) {
            std::string section = it->first;
            if (newKind != kind) {
                // The channel's other settings go with it; only the old
                // kind's port keys stay behind.
                KEYS carried = it->second;
                for (const char* key : PortKeyNames(kind)) carried.erase(key);
                ini.sections.erase(it);
                section = ChanelSectionName(number, newKind);
                if (const KEYS* existing = FindSection(ini.sections, section))
                    carried.insert(existing->begin(), existing->end());
                ini.SetSectionData(section, carried);
            }
            WritePortKeys(ini, section, MakePort(newKind, "", addrRemoteNew, portRemoteNew, portLocalNew));
        }
        break;
    }
}
