#pragma once
// mode save: every channel of the dialog's kind on its port or endpoint takes
// the new values typed into the dialog, whatever driver it binds.
#include <string>

#include "CChangePortPage.h"

class CSavePage : public CChangePortPage {
public:
    CSavePage(std::string prolog, std::string query, std::string headExtra);
    ~CSavePage() override;

    void Build() override;

protected:
    // Gives the port's channels the new values in the loaded model.
    void SavePort(Kordal::Kind kind);
};
