#pragma once
// switchConsole: stores the `console` parameter (1 to 9) as the active console.
#include "CCgiProcessBase.h"

class CCgi_SwitchConsole : public CCgiProcessBase {
public:
    int Process() override;
};
