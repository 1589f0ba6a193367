#pragma once
// getBuffer: the active console's screen from /dev/vcsa<N>.
// Payload: rows, columns, cursor x, cursor y (one byte each), then
// rows * columns cells of (character, attribute).
#include <vector>

#include "CCgiProcessBase.h"

class CCgi_GetBuffer : public CCgiProcessBase {
public:
    CCgi_GetBuffer();
    int Process() override;
    ~CCgi_GetBuffer() override;
    // Writes the reply; 0, or -1 when nothing could be written.
    virtual int Send();

protected:
    std::vector<unsigned char> m_cells;
    unsigned char m_header[4];
};
