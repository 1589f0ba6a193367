#include "CUnbindPage.h"

#include <algorithm>

#include "ChanelSections.h"
#include "Ports.h"
#include "KordalEscape.h"
#include "ParamValue.h"
#include "ConfigChange.h"
#include "RebuildChannels.h"
#include "KordalNumbers.h"
#include "PageOutput.h"
#include "Regexp.h"

using namespace Kordal;

namespace {

const size_t kSpill = 256 * 1024;  // the listing goes out in pieces of about this size

void Spill(std::string& out)
{
    PrintPage(out);
    out.clear();
}

}  // namespace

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
// of that kind can lie on it. The response lists, after every kept channel,
// the sections rebuilt so far; it is written once the file is saved and the
// lock released, from the saved model.
void CUnbindPage::Build()
{
    std::vector<std::string> kept;
    if (change.Ready()) Unbind(kept);
    if (change.Finish(*this)) WriteListing(kordalIni->sections, kept);
}

void CUnbindPage::Unbind(std::vector<std::string>& kept)
{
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
    AfterCopy named = [&kept](const std::string& oldName, long) { kept.push_back(oldName); };
    if (!RebuildChannels(*kordalIni, keep, named)) change.Refuse("more channels would stay than can be numbered");
}

// After the old name of kept channel c, the names of the channel sections of
// the channels 1 .. c in byte order, then a line of dashes. The saved model's
// channel sections are exactly the rebuilt ones, numbered 1, 2, 3 ...
void CUnbindPage::WriteListing(const SECTIONS& saved, const std::vector<std::string>& kept)
{
    struct Owned {
        long chanel;
        std::string line;  // the escaped name and a line feed
    };
    std::vector<Owned> owned;
    std::string number;
    for (const auto& section : saved) {
        if (!ParseChanelOwnedSection(section.first, number)) continue;
        Owned o{ReadLong(number), std::string()};
        AppendHtmlEscaped(o.line, section.first);
        o.line += '\n';
        owned.push_back(std::move(o));
    }
    const std::string dashes = std::string(58, '-') + "\n";
    std::string out;
    for (size_t c = 1; c <= kept.size(); ++c) {
        out += kept[c - 1];
        out += '\n';
        for (const Owned& o : owned) {
            if (o.chanel > static_cast<long>(c)) continue;
            out += o.line;
            if (out.size() >= kSpill) Spill(out);
        }
        out += dashes;
    }
    Spill(out);
}
