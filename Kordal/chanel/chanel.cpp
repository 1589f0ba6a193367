// chanel.cgi: the dialog of one serial port (com) or network endpoint
// (IP_addr_remote, IP_port_remote and, for UDP, IP_port_local).
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "CSerialChanelPage.h"
#include "CTCPChanelPage.h"
#include "CTolvan.h"
#include "PageMain.h"
#include "CUDPChanelPage.h"

namespace {

void Run()
{
    const std::string query = QueryString();
    std::stringstream head;
    head << "<script type='text/javascript' src='./bind.js'></script>\n";

    // The probe page only reads the dispatch parameters; its frame is never printed.
    CTolvan* probe = new CTolvan(KORDAL_DOCTYPE, query, head.str());
    const std::string com = probe->request->params["com"];
    const std::string portLocal = probe->request->params["IP_port_local"];
    delete probe;

    CTolvan* page;
    if (!com.empty())
        page = new CSerialChanelPage(KORDAL_DOCTYPE, query, head.str());
    else if (!portLocal.empty())
        page = new CUDPChanelPage(KORDAL_DOCTYPE, query, head.str());
    else
        page = new CTCPChanelPage(KORDAL_DOCTYPE, query, head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
