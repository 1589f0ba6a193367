#include "CAddUSOPage.h"

#include <algorithm>
#include <list>
#include <memory>

#include "ChanelSections.h"
#include "ConfigChange.h"
#include "DeviceSections.h"
#include "DriverDescription.h"
#include "KorDalUnique.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "TemplateChanel.h"

using namespace Kordal;

CAddUSOPage::CAddUSOPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    config = new Pelmar::CPelmar(Paths::KORDAL_INI);
    portID = request->params["portID"];
    count = request->params["count"];
    USO = request->params["USO"];
    ChanelSectionNum = request->params["ChanelSectionNum"];
}

CAddUSOPage::~CAddUSOPage()
{
    delete config;
}

// The new devices are start, start + 1, ... where start is one more than the
// channel's quan_USO. Nothing is written for a channel number that is no
// section number, or when a new device number would leave 1 .. 99999.
void CAddUSOPage::Build()
{
    ConfigChange change(*config);
    if (change.Ready()) AddDevices(change);
    change.Finish(*this);
}

void CAddUSOPage::AddDevices(ConfigChange& change)
{
    if (!IsSectionNumber(ChanelSectionNum)) return change.Refuse("ChanelSectionNum is no channel number");
    const std::string chanel = OptionsSectionName(ChanelSectionNum);
    const long long start = std::stoll(Pelmar::NextUSONumber(*config, chanel));
    typeUSO = FirstValue(config->sections, chanel, "type_USO");
    typeProtocol = FirstValue(config->sections, chanel, "type_protocol");

    const long n = std::max(0L, ReadLong(count));
    if (n > 0 && (start < 1 || start - 1 + n > Limits::MAX_SECTION_NUMBER))
        return change.Refuse("no device numbers left for count");
    if (portID == "notemplate")
        CreateFromDescription(start, n);
    else
        CreateFromTemplate(start, n);

    config->SetValue(chanel, "quan_USO", std::to_string(start - 1 + n));
}

// Each device gets the address "1" and the described device parameters with
// their defaults (the three standard keys, empty, without a description), and
// each tag list one commented sample entry.
void CAddUSOPage::CreateFromDescription(long long start, long count)
{
    std::unique_ptr<Pelmar::CDriverDescriptionParser> description = OpenDriverDescription(typeUSO, typeProtocol);
    std::list<Pelmar::PARAM_ARGUMENT> params;
    description->GetChanelOptionUSODescription(params);

    for (long k = 0; k < count; ++k) {
        const std::string n = std::to_string(start + k);
        const std::string options = DeviceOptionsSectionName(n, ChanelSectionNum);
        config->SetValue(options, "addressUSO", "1");
        if (params.empty()) {
            config->SetValue(options, "var_statusUSO", "");
            config->SetValue(options, "var_exchange", "");
            config->SetValue(options, "var_control", "");
        }
        for (const Pelmar::PARAM_ARGUMENT& param : params) config->SetValue(options, param.name, param.defaultValue);
        config->SetValue(AttachSectionName(n, ChanelSectionNum), ";ВА1", "test_param1");
        config->SetValue(TrendSectionName(n, ChanelSectionNum), ";Смп1.Перо1", "test_param1");
    }
}

namespace {

// The first value of every key of the template's list, into the new list.
void CopyFirstValues(Pelmar::CPelmar& config, const std::string& section, const Pelmar::KEYS& list)
{
    for (const auto& key : list) {
        const std::string& value = Pelmar::FirstValue(key.second);
        config.SetValueKorDalIni(section, key.first, value, value);
    }
}

}  // namespace

// Each device gets the address " " and the first value of every key of the
// template device's two tag lists. The template is device USO of the first
// channel on the port that runs the same driver; without one the lists stay
// unwritten.
void CAddUSOPage::CreateFromTemplate(long long start, long count)
{
    Pelmar::KEYS attach, trend;
    std::string number;
    const unsigned kinds = PortIdKinds(portID);
    if (kinds && FindTemplateChanel(config->sections, portID, typeUSO, typeProtocol, kinds, number)) {
        config->GetSectionData(AttachSectionName(USO, number), attach);
        config->GetSectionData(TrendSectionName(USO, number), trend);
    }

    for (long k = 0; k < count; ++k) {
        const std::string n = std::to_string(start + k);
        config->SetValue(DeviceOptionsSectionName(n, ChanelSectionNum), "addressUSO", " ");
        CopyFirstValues(*config, TrendSectionName(n, ChanelSectionNum), trend);
        CopyFirstValues(*config, AttachSectionName(n, ChanelSectionNum), attach);
    }
}
