#include "CUnbindPage.h"

#include <algorithm>

#include "ChanelSections.h"
#include "Ports.h"
#include "KordalEscape.h"
#include "ParamValue.h"
#include "ConfigChange.h"
#include "RebuildChannels.h"
#include "Regexp.h"

using namespace Kordal;

CUnbindPage::CUnbindPage(std::string prolog, std::string query, std::string headExtra)
    : CBindPage(prolog, query, headExtra)
{
    static const CRegexpT<char> numbered("type_USO(\\d{1,5})");
    for (const auto& param : request->params) {
        MatchResultT m = numbered.MatchExact(param.first);
        if (!m.IsMatched()) continue;
        drivers.push_back(
            std::make_pair(param.second, ParamValue(request->params, "type_protocol" + m.Group(param.first, 1))));
    }
}

CUnbindPage::~CUnbindPage() {}

// A channel goes when it binds a listed driver and lies on the dialog's port,
// compared key by key. When the request names the port's kind, only channels
// of that kind can lie on it.
void CUnbindPage::Build()
{
    CTolvan::Build();
    if (!kordalIniReadable) return;

    const Kind requestKind = KindFromText(chanelType);
    const SECTIONS& sections = kordalIni->sections;
    KeepChanel keep = [&](const std::string&, const std::string& number, Kind kind, const KEYS& keys) {
        const KEYS* options = FindSection(sections, OptionsSectionName(number));
        const std::pair<std::string, std::string> driver(FirstValue(options, "type_USO"),
                                                         FirstValue(options, "type_protocol"));
        if (std::find(drivers.begin(), drivers.end(), driver) == drivers.end()) return true;
        if (requestKind != Kind::None && kind != requestKind) return true;
        return !SamePort(PortOfSection(kind, &keys), RequestPort(kind));
    };
    std::string text;  // the listing, which grows with every kept channel
    AfterCopy list = [&text](const SECTIONS& rebuilt) {
        text.clear();
        for (const auto& section : rebuilt) {
            AppendHtmlEscaped(text, section.first);
            text += '\n';
        }
        text.append(58, '-');
        text += '\n';
        PrintPage(text);
    };
    RebuildChannels(*kordalIni, keep, list);
}
