#include "DeflateBuffer.h"

#include <climits>
#include <cstdlib>

#include <zlib.h>

namespace {

// The output grows in steps of this many bytes.
const unsigned kStep = 16000;

// Grows the buffer by one step and offers the space after total_out.
bool Grow(z_stream& stream, unsigned char*& buffer, unsigned long& capacity)
{
    void* grown = std::realloc(buffer, capacity + kStep);
    if (grown == nullptr) return false;
    buffer = static_cast<unsigned char*>(grown);
    capacity += kStep;
    stream.next_out = buffer + stream.total_out;
    stream.avail_out = static_cast<uInt>(capacity - stream.total_out);
    return true;
}

int Fail(z_stream& stream, unsigned char* buffer, int result)
{
    deflateEnd(&stream);
    std::free(buffer);
    return result;
}

}  // namespace

int DeflateBuffer(const unsigned char* input, unsigned long inputLength, int level, unsigned char** output,
                  unsigned long* outputLength)
{
    *output = nullptr;
    *outputLength = 0;
    if (inputLength > UINT_MAX) return Z_STREAM_ERROR;

    unsigned long capacity = kStep;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (buffer == nullptr) return Z_MEM_ERROR;

    z_stream stream = {};
    int result = deflateInit(&stream, level);
    if (result != Z_OK) {
        std::free(buffer);
        return result;
    }
    stream.next_in = const_cast<unsigned char*>(input);
    stream.avail_in = static_cast<uInt>(inputLength);
    stream.next_out = buffer;
    stream.avail_out = kStep;

    // All input, then a sync flush; grow while the offered space fills up.
    for (;;) {
        result = deflate(&stream, Z_SYNC_FLUSH);
        if (result != Z_OK) return Fail(stream, buffer, result);
        if (stream.avail_out != 0) break;
        if (!Grow(stream, buffer, capacity)) return Fail(stream, buffer, Z_MEM_ERROR);
    }

    // Finish the stream in the space left, growing while deflate wants more.
    while ((result = deflate(&stream, Z_FINISH)) == Z_OK) {
        if (!Grow(stream, buffer, capacity)) return Fail(stream, buffer, Z_MEM_ERROR);
    }
    if (result != Z_STREAM_END) return Fail(stream, buffer, result);

    const unsigned long length = stream.total_out;
    void* exact = std::realloc(buffer, length != 0 ? length : 1);
    if (exact == nullptr) return Fail(stream, buffer, Z_MEM_ERROR);
    buffer = static_cast<unsigned char*>(exact);

    deflateEnd(&stream);
    *output = buffer;
    *outputLength = length;
    return 0;
}
