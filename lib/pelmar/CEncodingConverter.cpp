#include "CEncodingConverter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);

// Length (1 to 4) of the well-formed UTF-8 sequence at p, or 0 when the
// bytes there are not one.
size_t Utf8SequenceLength(const unsigned char* p, size_t left)
{
    unsigned c = p[0];
    size_t n;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return 0;
    if (left < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (c == 0xED && p[1] > 0x9F) return 0;  // surrogate
    if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (c == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    return n;
}

// Makes room for at least `need` bytes; the buffer doubles.
bool Reserve(char*& buffer, size_t& size, size_t need)
{
    if (need <= size) return true;
    size_t n = size * 2 > need ? size * 2 : need;
    char* p = static_cast<char*>(std::realloc(buffer, n));
    if (!p) return false;
    buffer = p;
    size = n;
    return true;
}

}  // namespace

CEncodingConverter::CEncodingConverter()
    : toUtf8(NO_CONVERSION), fromUtf8(NO_CONVERSION), buffer(nullptr), bufferSize(0)
{
}

CEncodingConverter::~CEncodingConverter()
{
    Deinit();
}

int CEncodingConverter::Init(const char* codePage)
{
    Deinit();
    if (!codePage) return -1;
    toUtf8 = iconv_open("UTF-8", codePage);
    if (toUtf8 == NO_CONVERSION) return -1;
    fromUtf8 = iconv_open(codePage, "UTF-8");
    if (fromUtf8 == NO_CONVERSION) return -1;
    buffer = static_cast<char*>(std::calloc(BUFFER_SIZE, 1));
    if (!buffer) return -1;
    bufferSize = BUFFER_SIZE;
    return 0;
}

// One pass of iconv over the text; where it stops at something it cannot
// convert, a "?" takes its place and conversion goes on after it (after a
// whole well-formed UTF-8 character when the source is UTF-8, else after one
// byte); where the buffer is full, the buffer grows.
const char* CEncodingConverter::Convert(iconv_t cd, const char* text, size_t len, bool utf8Source, size_t& outLen)
{
    if (cd == NO_CONVERSION || !buffer || !text) return nullptr;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = len;
    size_t used = 0;
    for (;;) {
        if (!Reserve(buffer, bufferSize, used + 8)) return nullptr;
        char* out = buffer + used;
        size_t outLeft = bufferSize - used - 2;  // room for a "?" and the NUL
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = out - buffer;
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            if (!Reserve(buffer, bufferSize, bufferSize * 2)) return nullptr;
            continue;
        }
        size_t skip = utf8Source ? Utf8SequenceLength(reinterpret_cast<unsigned char*>(in), inLeft) : 0;
        if (skip == 0) skip = 1;
        in += skip;
        inLeft -= skip;
        buffer[used++] = '?';
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    for (;;) {  // back to the initial shift state (nothing to write for cp866 and UTF-8)
        if (!Reserve(buffer, bufferSize, used + 8)) return nullptr;
        char* out = buffer + used;
        size_t outLeft = bufferSize - used - 1;
        size_t r = iconv(cd, nullptr, nullptr, &out, &outLeft);
        used = out - buffer;
        if (r != static_cast<size_t>(-1) || errno != E2BIG) break;
        if (!Reserve(buffer, bufferSize, bufferSize * 2)) return nullptr;
    }
    buffer[used] = '\0';
    outLen = used;
    return buffer;
}

const char* CEncodingConverter::ToUtf8(const char* text, size_t len, size_t& outLen)
{
    return Convert(toUtf8, text, len, false, outLen);
}

const char* CEncodingConverter::FromUtf8(const char* text, size_t len, size_t& outLen)
{
    return Convert(fromUtf8, text, len, true, outLen);
}

char* CEncodingConverter::To_UTF8(const char* text)
{
    size_t len = 0;
    return const_cast<char*>(ToUtf8(text, text ? std::strlen(text) : 0, len));
}

char* CEncodingConverter::From_UTF8(const char* text)
{
    size_t len = 0;
    return const_cast<char*>(FromUtf8(text, text ? std::strlen(text) : 0, len));
}

void CEncodingConverter::Deinit()
{
    if (toUtf8 != NO_CONVERSION) iconv_close(toUtf8);
    if (fromUtf8 != NO_CONVERSION) iconv_close(fromUtf8);
    toUtf8 = NO_CONVERSION;
    fromUtf8 = NO_CONVERSION;
    std::free(buffer);
    buffer = nullptr;
    bufferSize = 0;
}
