// removeUSO: deletes devices of a channel and renumbers the rest.
#include <string>

#include "CCgiRequest.h"
#include "CRemoveUSOPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    std::string query;
    if (!PageRequest(query)) return;
    CTolvan* page = new CRemoveUSOPage(std::string(), query, "");
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
