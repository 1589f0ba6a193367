// editTags: the edit dialog of one tag or, with mode multi, of several tags
// (GET or POST: mode, TypeUSO, TypeProtocol, buttonName and the tag fields).
#include <memory>
#include <sstream>
#include <string>

#include "CCgiRequest.h"
#include "CEditMultiTagsPage.h"
#include "CEditTagsPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    const std::string query = Init();
    std::stringstream head;
    head << "<script type='text/javascript' src='../validate.js'></script>\n";

    // The single-tag page reads the mode; the multi page replaces it unprinted.
    std::unique_ptr<CEditTagsPage> page = std::make_unique<CEditTagsPage>(KORDAL_DOCTYPE, query, head.str());
    if (page->request->params["mode"] == "multi") {
        page.reset();
        page = std::make_unique<CEditMultiTagsPage>(KORDAL_DOCTYPE, query, head.str());
    }
    page->Build();
    LeaveToExit(page.release());
}

}  // namespace

int main()
{
    return RunPage(Run);
}
