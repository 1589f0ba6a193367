#include "CsdSave.h"

#include "CPelmar.h"
#include "ConfigChange.h"
#include "CsdChannel.h"
#include "CsdTexts.h"
#include "SettingsLock.h"

bool StoreCsdChannel(CCgiRequest& request, const std::string& path)
{
    std::map<std::string, std::string>& params = request.params;
    const std::string section = params["section"];
    if (!IsStorableSection(section)) return false;

    SettingsLock lock;
    if (!lock.Held()) return false;
    Pelmar::CPelmar ini(path);
    if (!Kordal::LoadForChange(ini, path)) return false;

    const std::string name = CsdSectionName(section);
    for (const char* key : CSD_KEYS) ini.SetValue(name, key, params[key]);
    ini.SetValue(name, "string", CsdSummary(params["tty"], params["tel"], params["tout"]));
    return ini.Save() == 0;
}

std::string CsdSaveAnswer(bool stored)
{
    const std::string answer = PAGE_HEADER + "\n";
    return stored ? answer : "Status: 500 Internal Server Error\n" + answer;
}
