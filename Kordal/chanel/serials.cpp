// serials.cgi: the serial port list. Takes no request parameters.
#include "CSerialsListPage.h"
#include "PageMain.h"

int main()
{
    return RunPage([] {
        CSerialsListPage* page = new CSerialsListPage(KORDAL_DOCTYPE, QueryString(), "");
        page->Build();
        LeaveToExit(page);
    });
}
