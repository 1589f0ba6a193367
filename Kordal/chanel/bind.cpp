// The bind CGI: the back end of the channel dialog's buttons. mode bind binds
// a driver to the dialog's port, unbind drops drivers from it, changeport
// moves one driver's channel to another port, save gives the port new values.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CBindPage.h"
#include "CChangePortPage.h"
#include "CSavePage.h"
#include "CTolvan.h"
#include "PageMain.h"
#include "CUnbindPage.h"

namespace {

void Run()
{
    const std::string query = QueryString();
    const std::string head;

    // The plain page reads the dispatch parameter; it is printed only when no
    // mode is chosen, and then nothing is changed.
    CTolvan* page = new CTolvan(KORDAL_DOCTYPE, query, head);
    const std::string mode = page->request->params["mode"];
    if (mode == "bind" || mode == "unbind" || mode == "changeport" || mode == "save") {
        delete page;
        if (mode == "bind")
            page = new CBindPage(KORDAL_DOCTYPE, query, head);
        else if (mode == "unbind")
            page = new CUnbindPage(KORDAL_DOCTYPE, query, head);
        else if (mode == "changeport")
            page = new CChangePortPage(KORDAL_DOCTYPE, query, head);
        else
            page = new CSavePage(KORDAL_DOCTYPE, query, head);
    }
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
