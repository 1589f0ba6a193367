// Quorvel.cgi: the general options. Without mode (or with an empty one) the
// form and the overview of every channel; with any other mode the save.
#include <sstream>
#include <string>

#include "CQuorvelPage.h"
#include "CQuorvelSavePage.h"
#include "CTolvan.h"
#include "PageMain.h"

namespace {

void Run()
{
    const std::string query = QueryString();
    std::stringstream head;
    head << "<script type='text/javascript' src='./Quorvel.js'></script>\n";

    // The probe page only reads the dispatch parameter; its frame is never printed.
    CTolvan* probe = new CTolvan(KORDAL_DOCTYPE, query, head.str());
    const std::string mode = probe->request->params["mode"];
    delete probe;

    CTolvan* page;
    if (!mode.empty())
        page = new CQuorvelSavePage(KORDAL_DOCTYPE, query, head.str());
    else
        page = new CQuorvelPage(KORDAL_DOCTYPE, query, head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
