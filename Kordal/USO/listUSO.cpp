// listUSO: answers the device numbers of the channel on a given port.
#include <string>

#include "CTolvan.h"
#include "CUSOListPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    CTolvan* page = new CUSOListPage(KORDAL_DOCTYPE, QueryString(), "");
    page->Build();
    LeaveToExit(page);
}

}  // namespace

int main()
{
    return RunPage(Run);
}
