#pragma once
// iconv-based conversion between one code page and UTF-8 into a buffer owned
// by the converter; each call overwrites the buffer.
#include <cstddef>
#include <iconv.h>

class CEncodingConverter {
public:
    CEncodingConverter();
    ~CEncodingConverter();

    int Init(const char* codePage);
    char* To_UTF8(const char* text);
    char* From_UTF8(const char* text);
    void Deinit();

    static const size_t BUFFER_SIZE = 4096;  // starting size; grows as needed

private:
    char* Convert(iconv_t cd, const char* text);

    iconv_t toUtf8;
    iconv_t fromUtf8;
    char* buffer;
    size_t bufferSize;
};
