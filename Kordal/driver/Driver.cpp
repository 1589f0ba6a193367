// Driver.cgi: the page of the driver bound to one channel (SectionName
// "<type_USO>(<type_protocol>)Channel<N>" with com, or with IP_addr_remote,
// IP_port_remote and IP_port_local).
#include <sstream>
#include <string>

#include "CDriverPage.h"
#include "CTolvan.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::stringstream head;
    head << "<script type='text/javascript' src='./driver.js'></script>\n";
    head << "<script type='text/javascript' src='../validate.js'></script>\n";
    head << "<script type='text/javascript' src='../USO/USO_script.js'></script>\n";
    head << "<link rel=\"stylesheet\" href=\"./driver.css\" type=\"text/css\">\n";

    CTolvan* page = new CDriverPage(KORDAL_DOCTYPE, QueryString(), head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
