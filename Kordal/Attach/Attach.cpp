// Attach.cgi: the operative tag list of one device (GET: SectionName and the
// port parameters com, or IP_addr_remote, IP_port_remote and IP_port_local).
#include <sstream>
#include <string>

#include "CAttachPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::stringstream head;
    head << "<link rel=\"stylesheet\" href=\"attach.css\" type=\"text/css\">\n"
         << "<script type='text/javascript' src='./filter.js'></script>\n"
         << "<script type='text/javascript' src='../validate.js'></script>\n";
    CAttachPage* page = new CAttachPage(KORDAL_DOCTYPE, QueryString(), head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
