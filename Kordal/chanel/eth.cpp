// eth.cgi: the network endpoint list; mode save adds network channels, mode
// remove drops the channels of one endpoint.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "CEthListPage.h"
#include "CRemoveEthPage.h"
#include "CSaveEthPage.h"
#include "CTolvan.h"
#include "PageMain.h"

namespace {

void Run()
{
    const std::string query = QueryString();
    std::stringstream head;
    head << "<script type='text/javascript' src='./eth.js'></script>\n";

    CTolvan* page = new CEthListPage(KORDAL_DOCTYPE, query, head.str());
    const std::string mode = page->request->params["mode"];
    if (mode == "save") {
        delete page;
        page = new CSaveEthPage(KORDAL_DOCTYPE, query, "");
    } else if (mode == "remove") {
        delete page;
        page = new CRemoveEthPage(KORDAL_DOCTYPE, query, "");
    }
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
