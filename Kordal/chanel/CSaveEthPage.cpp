#include "CSaveEthPage.h"

#include "CEthListPage.h"
#include "CPelmar.h"
#include "ChanelSections.h"
#include "KorDalUnique.h"
#include "ConfigChange.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "LeaveToExit.h"
#include "Ports.h"

using namespace Kordal;

CSaveEthPage::CSaveEthPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    count = request->params["count"];
    chanelType = request->params["chanelType"];
    TypeUSO = request->params["TypeUSO"];
    TypeProtocol = request->params["TypeProtocol"];
}

CSaveEthPage::~CSaveEthPage() {}

// The k-th new channel (from 0) takes channel number a + k and port number
// b + k, a and b being the next free numbers of the configuration (b above
// every remote and local port). Nothing is written when the count passes what
// the count box takes, or a new channel or port number would pass the highest
// one.
void CSaveEthPage::Build()
{
    Pelmar::CPelmar& kordalIni = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    ConfigChange change(kordalIni);
    if (change.Ready()) AddChanels(kordalIni, change);
    change.Finish(*this);
}

void CSaveEthPage::AddChanels(Pelmar::CPelmar& kordalIni, ConfigChange& change)
{
    const long long a = ReadLong(Pelmar::NextChannelNumber(kordalIni));
    const long long b = ReadLong(Pelmar::NextFreePortNumber(kordalIni));
    const long n = ReadLong(count);
    const Kind kind = KindFromText(chanelType);
    if (n > Limits::MAX_COUNT_BOX) return change.Refuse("count passes " + std::to_string(Limits::MAX_COUNT_BOX));
    const bool adding = n >= 1 && (kind == Kind::Tcp || kind == Kind::Udp);
    if (adding && a + n - 1 > Limits::MAX_SECTION_NUMBER) return change.Refuse("no channel numbers left for count");
    if (adding && b + n - 1 > Limits::MAX_PORT_NUMBER) return change.Refuse("no port numbers left for count");
    if (adding && (!change.AcceptValue(*request, "TypeUSO") || !change.AcceptValue(*request, "TypeProtocol"))) return;

    for (long k = 0; adding && k < n; ++k) {
        const std::string number = std::to_string(a + k);
        const std::string port = std::to_string(b + k);
        WritePortKeys(kordalIni, ChanelSectionName(number, kind), MakePort(kind, "", "0.0.0.0", port, port));
        const std::string options = OptionsSectionName(number);
        kordalIni.SetValue(options, "type_USO", TypeUSO);
        kordalIni.SetValue(options, "type_protocol", TypeProtocol);
        kordalIni.SetValue(options, "quan_USO", "0");
    }
    SetChanelCount(kordalIni);
}
