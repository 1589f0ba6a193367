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
    const std::string query = Init();
    std::stringstream head;
    head << "<link rel=\"stylesheet\" href=\"USO.css\" type=\"text/css\">\n"
         << "<script type='text/javascript' src='./USO_script.js'></script>\n";

    CTolvan* page = new CUSOPage(KORDAL_DOCTYPE, query, head.str());
    const std::string mode = page->request->params["mode"];
    if (mode == "save" || mode == "savemulti") {
        delete page;
        page = new CSaveUSOPage(KORDAL_DOCTYPE, query, "");
    } else if (mode == "del" || mode == "delmulti") {
        delete page;
        page = new CRemoveUSOParamPage(KORDAL_DOCTYPE, query, "");
    }
    page->Build();
    delete page;
}

}  // namespace

int main()
{
    return RunPage(Run);
}
