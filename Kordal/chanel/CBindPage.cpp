#include "CBindPage.h"

#include <list>

#include "ChanelSections.h"
#include "ConfigChange.h"
#include "KordalLimits.h"
#include "Ports.h"
#include "KorDalUnique.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "ParamTypes.h"

using namespace Kordal;

namespace {

typedef int (Pelmar::CDriverDescriptionParser::*Settings)(std::list<Pelmar::PARAM_ARGUMENT>&);

// Writes every setting that the description gives through get into section,
// each under its name with its default value.
void WriteDescribed(Pelmar::CPelmar& ini, Pelmar::CDriverDescriptionParser* description, Settings get,
                    const std::string& section)
{
    if (!description) return;
    std::list<Pelmar::PARAM_ARGUMENT> settings;
    if ((description->*get)(settings) != 0) return;
    for (const Pelmar::PARAM_ARGUMENT& setting : settings) ini.SetValue(section, setting.name, setting.defaultValue);
}

}  // namespace

CBindPage::CBindPage(std::string prolog, std::string query, std::string headExtra)
    : CTolvan(prolog, query, headExtra), kordalIni(new Pelmar::CPelmar(Paths::KORDAL_INI)), change(*kordalIni)
{
    comNumber = request->params["com"];
    portRemote = request->params["IP_port_remote"];
    addrRemote = request->params["IP_addr_remote"];
    portLocal = request->params["IP_port_local"];
    chanelType = request->params["ChanelType"];
    typeUSO = request->params["type_USO"];
    typeProtocol = request->params["type_protocol"];

    // The driver's description through its per-driver link; a driver name
    // that is no plain file name, or a path that is no regular file, has none.
    std::string path;
    if (!typeUSO.empty() && !typeProtocol.empty() && DriverDescriptionPath(typeUSO, typeProtocol, path)) {
        driverDescription = new Pelmar::CDriverDescriptionParser(path);
        driverDescription->Load();
    }
}

CBindPage::~CBindPage()
{
    delete driverDescription;
    delete kordalIni;
}

Kind CBindPage::ChangeKind()
{
    if (!change.Ready()) return Kind::None;
    const Kind kind = KindFromText(chanelType);
    if (kind == Kind::None) change.Refuse("ChanelType names no kind of channel");
    return kind;
}

Port CBindPage::RequestPort(Kind kind) const
{
    return MakePort(kind, comNumber, addrRemote, portRemote, portLocal);
}

bool CBindPage::AcceptPort(Kind kind, const std::string& suffix)
{
    for (const char* name : PortParamNames(kind))
        if (!change.AcceptValue(*request, name + suffix)) return false;
    return true;
}

// Creates channel N, the next free number, on the dialog's port: its channel
// section with the port and the defaults of its kind, its driver section with
// the driver, then the settings the driver describes. Nothing is changed for
// an unknown kind, or when N would pass the highest number.
void CBindPage::Build()
{
    const Kind kind = ChangeKind();
    if (kind != Kind::None) Bind(kind);
    change.Finish(*this);
}

void CBindPage::Bind(Kind kind)
{
    const std::string number = Pelmar::NextChannelNumber(*kordalIni);
    if (ReadLong(number) > Limits::MAX_SECTION_NUMBER) return change.Refuse("no channel number left");
    if (!change.AcceptValue(*request, "type_USO") || !change.AcceptValue(*request, "type_protocol") ||
        !AcceptPort(kind, ""))
        return;
    const std::string chanel = ChanelSectionName(number, kind);
    const std::string options = OptionsSectionName(number);
    Pelmar::CPelmar& ini = *kordalIni;

    ini.SetValue(options, "type_USO", typeUSO);
    ini.SetValue(options, "type_protocol", typeProtocol);
    WritePortKeys(ini, chanel, RequestPort(kind));
    switch (kind) {
    case Kind::Serial:
        ini.SetValue(chanel, "com_baud", "9600");
        ini.SetValue(chanel, "com_databits", "8");
        ini.SetValue(chanel, "com_parity", "not");
        ini.SetValue(chanel, "com_stopbits", "1");
        ini.SetValue(chanel, "data_flow", "HD");
        ini.SetValue(options, "quan_retry", "3");
        ini.SetValue(options, "sendpause", "0");
        ini.SetValue(options, "time_busy", "0");
        ini.SetValue(options, "time_reconnect", "0");
        ini.SetValue(options, "timeout", "500");
        WriteDescribed(ini, driverDescription, &Pelmar::CDriverDescriptionParser::GetChanelSerialDescription, chanel);
        break;
    case Kind::Tcp:
        WriteDescribed(ini, driverDescription, &Pelmar::CDriverDescriptionParser::GetChanelTCPDescription, chanel);
        break;
    case Kind::Udp:
        WriteDescribed(ini, driverDescription, &Pelmar::CDriverDescriptionParser::GetChanelUDPDescription, chanel);
        break;
    default: break;
    }
    WriteDescribed(ini, driverDescription, &Pelmar::CDriverDescriptionParser::GetOptionsChanelDescription, options);

    SetChanelCount(ini);
}
