#pragma once
// iconv-based conversion between one code page and UTF-8 into a buffer owned
// by the converter; each call overwrites the buffer.
//
// Nothing is ever dropped: the buffer grows as needed, and a character the
// target lacks or a byte sequence the source does not hold becomes "?".
#include <cstddef>
#include <iconv.h>

namespace Pelmar {
class CPelmar;
}

class CEncodingConverter {
public:
    CEncodingConverter();
    ~CEncodingConverter();

    int Init(const char* codePage);
    char* To_UTF8(const char* text);
    char* From_UTF8(const char* text);
    void Deinit();

    static constexpr int ENCODING_BUFFER_SIZE = 4096;  // starting size; grows as needed

private:
    friend class Pelmar::CPelmar;
    struct ByteTable;  // a single-byte code page as tables (CEncodingConverter.cpp)

    CEncodingConverter(const CEncodingConverter&) = delete;
    CEncodingConverter& operator=(const CEncodingConverter&) = delete;

    // Converts len bytes of text (NUL bytes included) into the buffer and
    // gives the result's length in outLen (a NUL follows it). Null when the
    // converter is not set up or memory runs out.
    const char* Convert(iconv_t cd, const char* text, size_t len, bool utf8Source, size_t& outLen);
    // Converts through iconv, appending at buffer + used; false when memory runs out.
    bool Append(iconv_t cd, const char* text, size_t len, bool utf8Source, size_t& used);
    bool AppendUtf8(iconv_t cd, const char* text, size_t len, size_t& used);
    const char* ToUtf8(const char* text, size_t len, size_t& outLen);
    const char* FromUtf8(const char* text, size_t len, size_t& outLen);
    // Writes UTF-8 text at out as FromUtf8 converts it, as the text of one
    // line of a file: it ends at its first NUL byte, and a line feed or a
    // carriage return becomes a blank. Gives the number of bytes written, or
    // -1 when they would pass room or memory runs out; a single-byte code
    // page writes at most one byte for each byte of the text.
    long WriteLineText(const char* text, size_t len, char* out, size_t room);

    iconv_t toUtf8;
    iconv_t fromUtf8;
    char* buffer;
    size_t bufferSize;
    const ByteTable* table;  // null: every conversion goes through iconv
};
