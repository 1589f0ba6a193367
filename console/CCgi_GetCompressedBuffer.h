#pragma once
// getCompressedBuffer: the active console's screen with the cells as one zlib
// stream. Payload: rows, columns, cursor x, cursor y, the stream's length as
// 4 bytes little-endian, then the stream.
#include "CCgi_GetBuffer.h"

class CCgi_GetCompressedBuffer : public CCgi_GetBuffer {
public:
    int Send() override;
};
