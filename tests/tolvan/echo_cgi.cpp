// Test CGI: prints the page frame, then every decoded parameter as a
// name=value line.
#include <cstdio>
#include <string>

#include "CTolvan.h"

int main()
{
    std::string q = Init();
    CTolvan page(KORDAL_DOCTYPE, q, "");
    page.Build();
    for (const auto& p : page.request->params) {
        std::fwrite(p.first.data(), 1, p.first.size(), stdout);
        std::fputc('=', stdout);
        std::fwrite(p.second.data(), 1, p.second.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
