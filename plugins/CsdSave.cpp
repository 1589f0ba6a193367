/*
 * Saves one CSD channel into the ini at path. SaveCsdChannel opens the file and a ConfigChange
 * over it, and calls StoreChannel only when that change is ready. StoreChannel checks the section
 * name and every value, then writes the CSD_KEYS and the summary. Finish runs in every case, with
 * a callback that prints the page header.
 */
#include "CsdSave.h"

#include "CPelmar.h"
#include "ConfigChange.h"
#include "CsdChannel.h"
#include "CsdTexts.h"
#include "PageOutput.h"
#include "ParamValue.h"

namespace {

// The section name and every value are checked before the model changes.
void StoreChannel(const CCgiRequest& request, Pelmar::CPelmar& ini, Kordal::ConfigChange& change)
{
    const std::map<std::string, std::string>& params = request.params;
    const std::string& section = ParamValue(params, "section");
    if (!IsStorableSection(section)) return change.Refuse("section cannot be stored as a section name");
    if (!change.AcceptValue(request, "section")) return;  // cut at a NUL
    for (const char* key : CSD_KEYS)
        if (!change.AcceptValue(request, key)) return;
    const std::string name = CsdSectionName(section);
    // Every value was accepted in the loop above before any is set here, so a refused value
    // returns with the model unchanged.
    for (const char* key : CSD_KEYS) ini.SetValue(name, key, ParamValue(params, key));
    ini.SetValue(name, "string",
                 CsdSummary(ParamValue(params, "tty"), ParamValue(params, "tel"), ParamValue(params, "tout")));
}

}  // namespace

void SaveCsdChannel(const CCgiRequest& request, const std::string& path)
{
    Pelmar::CPelmar ini(path);
    Kordal::ConfigChange change(ini);
    if (change.Ready()) StoreChannel(request, ini, change);
    change.Finish([] { Kordal::PrintPage(PAGE_HEADER + "\n"); });
}
