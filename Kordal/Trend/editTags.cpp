// editTags: the edit dialog of one tag or, with mode multi, of several tags
// (GET or POST: mode, TypeUSO, TypeProtocol, buttonName and the tag fields).
#include <sstream>
#include <string>

#include "CCgiRequest.h"
#include "CEditMultiTagsPage.h"
#include "CEditTagsPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::string query;
    if (!PageRequest(query)) return;
    std::stringstream head;
    head << "<script type='text/javascript' src='../validate.js'></script>\n";

    // The mode is read from the request alone, so that only the page shown
    // loads its files.
    CEditTagsPage* page;
    if (CCgiRequest(query).params["mode"] == "multi")
        page = new CEditMultiTagsPage(KORDAL_DOCTYPE, query, head.str());
    else
        page = new CEditTagsPage(KORDAL_DOCTYPE, query, head.str());
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
