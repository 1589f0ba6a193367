// addTag: the add-tag dialog (GET: typeUSO and typeProtocol).
#include <string>

#include "CAddTagPage.h"
#include "PageMain.h"

namespace {

void Run()
{
    CAddTagPage page(KORDAL_DOCTYPE, QueryString(), "");
    page.Build();
}

}  // namespace

int main()
{
    return RunPage(Run);
}
