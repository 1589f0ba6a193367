// The navigation tree CGI: takes no request data and prints the module's tree.
#include <sstream>

#include "CPage.h"

int main()
{
    std::ostringstream head;
    head << "<link rel=\"stylesheet\" href=\"tree.css\" type=\"text/css\">\n";
    head << "<script type='text/javascript' src='toggle_tree.js'></script>\n";
    {
        CPage page(KORDAL_DOCTYPE, "", head.str());
        page.Build();
    }
    return 0;
}
