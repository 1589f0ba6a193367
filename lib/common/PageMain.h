#pragma once
// What the main of every page CGI shares.
#include <cstdio>
#include <cstdlib>
#include <string>

// The query string of a GET page; an unset variable reads as the empty text.
inline std::string QueryString()
{
    const char* query = std::getenv("QUERY_STRING");
    return query ? query : "";
}

#if defined(__SANITIZE_ADDRESS__)
#define KORDAL_PAGE_TEARDOWN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORDAL_PAGE_TEARDOWN 1
#endif
#endif

// Ends a page whose output is complete. The page is the last thing the
// process does, so its models are left to the exit instead of being freed
// node by node, which costs a tenth of a page on a large configuration.
// Sanitizer builds free it, so that their leak check reports only real leaks.
template <class Page>
void EndPage(Page* page)
{
#ifdef KORDAL_PAGE_TEARDOWN
    delete page;
#else
    (void)page;
#endif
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
