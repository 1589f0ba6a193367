// csd.cgi: the dialog of one CSD modem channel, a section of vkrconf.ini.
// mode load shows it, mode save stores it; any other mode answers nothing.
#include <string>

#include "CCgiRequest.h"
#include "CsdDialog.h"
#include "CsdSave.h"
#include "KordalPaths.h"
#include "PageMain.h"
#include "PageOutput.h"

namespace {

void Run()
{
    CCgiRequest request(QueryString());
    const std::string mode = request.params["mode"];
    if (mode == "load") {
        Kordal::PrintPage(CsdDialog(request.params["section"], Paths::VKRCONF_INI));
    } else if (mode == "save") {
        SaveCsdChannel(request, Paths::VKRCONF_INI);
    }
}

}  // namespace

int main()
{
    return RunPage(Run);
}
