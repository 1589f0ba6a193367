#include "CsdSave.h"

#include "CPelmar.h"
#include "ConfigChange.h"
#include "CsdChannel.h"
#include "CsdTexts.h"
#include "PageOutput.h"
#include "ParamValue.h"

namespace {

void StoreChannel(const std::map<std::string, std::string>& params, Pelmar::CPelmar& ini, Kordal::ConfigChange& change)
{
    const std::string& section = ParamValue(params, "section");
    if (!IsStorableSection(section)) return change.Refuse("section cannot be stored as a section name");
    const std::string name = CsdSectionName(section);
    for (const char* key : CSD_KEYS) {
        const std::string& value = ParamValue(params, key);
        if (!change.AcceptValue(value)) return;
        ini.SetValue(name, key, value);
    }
    ini.SetValue(name, "string",
                 CsdSummary(ParamValue(params, "tty"), ParamValue(params, "tel"), ParamValue(params, "tout")));
}

}  // namespace

void SaveCsdChannel(const CCgiRequest& request, const std::string& path)
{
    Pelmar::CPelmar ini(path);
    Kordal::ConfigChange change(ini);
    if (change.Ready()) StoreChannel(request.params, ini, change);
    change.Finish([] { Kordal::PrintPage(PAGE_HEADER + "\n"); });
}
