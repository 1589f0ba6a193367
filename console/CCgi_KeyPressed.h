#pragma once
// keyPressed: pushes the `key` codes of the query (at most 50) into the
// active console's terminal /dev/tty<N>, as if typed.
#include "CCgiProcessBase.h"

class CCgi_KeyPressed : public CCgiProcessBase {
public:
    int Process() override;
};

// Pushes the bytes of one key code into the terminal's input queue. Returns 0.
int Inject(int tty, unsigned short code);
