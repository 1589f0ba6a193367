// USO.cgi: the dialog of one device or of a group of devices of a channel
// (mode empty, single or multi), its save page (save, savemulti) and its
// parameter removal page (del, delmulti).
#include <sstream>
#include <string>

#include "CCgiRequest.h"
#include "CRemoveUSOParamPage.h"
#include "CSaveUSOPage.h"
#include "CTolvan.h"
#include "CUSOPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::string query;
    if (!PageRequest(query)) return;
    std::stringstream head;
    head << "<link rel=\"stylesheet\" href=\"USO.css\" type=\"text/css\">\n"
         << "<script type='text/javascript' src='./USO_script.js'></script>\n";

    // The probe page only reads the dispatch parameter (the dialog loads
    // kordal.ini as it is made); its frame is never printed.
    CTolvan* probe = new CTolvan(KORDAL_DOCTYPE, query, "");
    const std::string mode = probe->request->params["mode"];
    delete probe;
    CTolvan* page;
    if (mode == "save" || mode == "savemulti")
        page = new CSaveUSOPage(KORDAL_DOCTYPE, query, "");
    else if (mode == "del" || mode == "delmulti")
        page = new CRemoveUSOParamPage(KORDAL_DOCTYPE, query, "");
    else
        page = new CUSOPage(KORDAL_DOCTYPE, query, head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
