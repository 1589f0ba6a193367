#pragma once
// What the main of every page CGI shares.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCgiRequest.h"
#include "LeaveToExit.h"
#include "PlainAnswer.h"

// The query string of a GET page; an unset variable reads as the empty text.
inline std::string QueryString()
{
    const char* query = std::getenv("QUERY_STRING");
    return query ? query : "";
}

// The request text of a page that takes POST bodies too (Init). A body too
// large to take is answered here, and the page must not run: false.
inline bool PageRequest(std::string& text)
{
    text = Init();
    if (!InitBodyTooLarge()) return true;
    AnswerPlain("413 Payload Too Large", "the request body is too large to be read; nothing was done.");
    return false;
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
