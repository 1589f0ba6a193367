#pragma once
// What the main of every page CGI shares.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LeaveToExit.h"

// The query string of a GET page; an unset variable reads as the empty text.
inline std::string QueryString()
{
    const char* query = std::getenv("QUERY_STRING");
    return query ? query : "";
}

// Runs a page and returns main's result. Nothing of the pages' own throws; a
// failed allocation ends the page here, with what was printed so far.
template <class Page>
int RunPage(Page run)
{
    try {
        run();
    } catch (...) {
        std::fflush(stdout);
    }
    return 0;
}
