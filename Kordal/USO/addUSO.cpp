// addUSO: creates devices on a channel, from a template device or from the
// driver description.
#include <string>

#include "CAddUSOPage.h"
#include "CTolvan.h"
#include "PageMain.h"

namespace {

void Run()
{
    CTolvan* page = new CAddUSOPage(KORDAL_DOCTYPE, QueryString(), "");
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
