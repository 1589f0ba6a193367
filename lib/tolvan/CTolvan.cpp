// The page frame: HTTP header and HTML head shared by every page.
#include "CTolvan.h"

#include <cstdio>

// Defined outside the unnamed namespace so that pages can pass it to the three-argument
// constructor.
const char* const KORDAL_DOCTYPE =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"www.w3.org/TR/html4/strict.dtd\">";

namespace {

// Six lines, the last one empty: the end of the HTTP header.
const char kHeaderBlock[] =
    "pragma: no-cache\n"
    "Expires: Thu, 1 Jan 1970 00:00:00 GMT\n"
    "Cache-Control: no-store, no-cache, must-revalidate\n"
    "Cache-Control: post-check=0, pre-check=0\n"
    "Content-type: text/html\n"
    "\n";

const char kHeadFirstLine[] =
    "<HTML><head><link rel='stylesheet' type='text/css' href='/unauthenticated/style.css' />\n";

const char kHeadRest[] =
    "<script type='text/javascript' src='/unauthenticated/toggleview.js'></script>\n"
    "<script>\n"
    "var rowsel = new Array();\n"
    "</script>\n"
    "<script type='text/javascript' src='/unauthenticated/sorttable.js'></script>\n";

const char kHeadTail[] =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; Charset=UTF-8\">\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html\"; charset=\"utf8\">"
    "<script language=JavaScript type=text/javascript>\n"
    "defaultStatus=\"admin logged into Webmin 1.510 on kordal (Debian Linux 5.0)\"\n"
    "</script>\n"
    "</head>\n";

const char kTreeCssLine[] = "<link rel=\"stylesheet\" href=\"tree.css\" type=\"text/css\">\n";

}  // namespace

// Leaves request null, so a page built this way has no decoded request; only this form writes the
// tree.css line, right after the first head line.
CTolvan::CTolvan()
{
    output << kHeaderBlock << KORDAL_DOCTYPE << kHeadFirstLine << kTreeCssLine << kHeadRest << kHeadTail;
}

// The request is allocated here and owned by the frame, which deletes it. headExtra goes after the
// script lines and before the closing meta and script block, and no tree.css line is written.
CTolvan::CTolvan(std::string docType, std::string query, std::string headExtra)
{
    request = new CCgiRequest(query);
    output << kHeaderBlock << docType << kHeadFirstLine << kHeadRest << headExtra << kHeadTail;
}

CTolvan::~CTolvan()
{
    delete request;
    request = nullptr;
}

// Writes the buffered bytes as they stand, NULs included, and flushes so the page reaches stdout
// before the process goes on.
void CTolvan::Build()
{
    const std::string text = output.str();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
