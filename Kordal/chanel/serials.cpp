// serials.cgi: the serial port list. Takes no request parameters.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CSerialsListPage.h"

int main()
{
    try {
        const char* env = std::getenv("QUERY_STRING");
        CSerialsListPage* page = new CSerialsListPage(KORDAL_DOCTYPE, env ? env : "", "");
        page->Build();
        delete page;
    } catch (...) {
        // Nothing of the page's own throws; a failed allocation ends the page here.
        std::fflush(stdout);
    }
    return 0;
}
