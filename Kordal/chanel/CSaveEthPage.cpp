#include "CSaveEthPage.h"

#include "CEthListPage.h"
#include "CPelmar.h"
#include "ChanelSections.h"
#include "KorDalUnique.h"
#include "KordalNumbers.h"

using namespace Chanel;

namespace {

const long MAX_CHANEL_NUMBER = 99999;  // channel numbers have at most five digits
const long MAX_COUNT = 9999;           // the count box takes four digits

}  // namespace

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
// b + k, a and b being the next free numbers of the configuration. Nothing is
// written when the count passes what the count box takes or a new channel
// number would pass the highest one.
void CSaveEthPage::Build()
{
    CTolvan::Build();
    Pelmar::CPelmar kordalIni(ETH_KORDAL_INI);
    if (!LoadForChange(kordalIni, ETH_KORDAL_INI)) return;

    const long long a = ReadLong(Pelmar::NextChannelNumber(kordalIni));
    const long long b = ReadLong(Pelmar::NextPortNumber(kordalIni));
    const long n = ReadLong(count);
    const Kind kind = KindFromText(chanelType);
    if (n > MAX_COUNT) return;
    const bool adding = n >= 1 && (kind == Kind::Tcp || kind == Kind::Udp);
    if (adding && a + n - 1 > MAX_CHANEL_NUMBER) return;

    for (long k = 0; adding && k < n; ++k) {
        const std::string number = std::to_string(a + k);
        const std::string port = std::to_string(b + k);
        const std::string chanel = ChanelSectionName(number, kind);
        if (kind == Kind::Tcp) {
            kordalIni.SetValue(chanel, "IP_port", port);
        } else {
            kordalIni.SetValue(chanel, "IP_port_remote", port);
            kordalIni.SetValue(chanel, "IP_port_local", port);
        }
        kordalIni.SetValue(chanel, "IP_addr_remote", "0.0.0.0");
        const std::string options = OptionsSectionName(number);
        kordalIni.SetValue(options, "type_USO", TypeUSO);
        kordalIni.SetValue(options, "type_protocol", TypeProtocol);
        kordalIni.SetValue(options, "quan_USO", "0");
    }
    SetChanelCount(kordalIni);
    kordalIni.Save();
}
