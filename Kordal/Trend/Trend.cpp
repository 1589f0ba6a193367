// Trend.cgi: the archive tag list of one device (GET: SectionName and the
// port parameters com, or IP_addr_remote, IP_port_remote and IP_port_local).
#include <sstream>
#include <string>

#include "CTrendsPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::stringstream head;
    head << "<link rel=\"stylesheet\" href=\"trend.css\" type=\"text/css\">\n"
         << "<script type='text/javascript' src='./filter_trend.js'></script>\n"
         << "<script type='text/javascript' src='../validate.js'></script>\n";
    CTrendsPage* page = new CTrendsPage(KORDAL_DOCTYPE, QueryString(), head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
