#include "CEncodingConverter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const iconv_t NO_CONVERSION = reinterpret_cast<iconv_t>(-1);

// Length (1 to 4) of the well-formed UTF-8 sequence at p, or 0 when the
// bytes there are not one.
inline size_t Utf8SequenceLength(const unsigned char* p, size_t left)
{
    unsigned c = p[0];
    size_t n;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    else
        return 0;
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

// The 8 bytes at p are all ASCII.
bool IsAscii8(const unsigned char* p)
{
    unsigned long long word;
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ull) == 0;
}

// The 8 bytes at p are ASCII, and none is a NUL, line feed or carriage return.
bool IsPlainText8(const unsigned char* p)
{
    const unsigned long long ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
    unsigned long long word;
    std::memcpy(&word, p, 8);
    // Exact once no high bit is set: a byte is zero where the subtraction borrows into it.
    const auto hasZero = [&](unsigned long long v) { return (v - ONES) & ~v & HIGHS; };
    return ((word & HIGHS) | hasZero(word) | hasZero(word ^ (ONES * '\n')) | hasZero(word ^ (ONES * '\r'))) == 0;
}

// The code point of a well-formed UTF-8 sequence of n (2 or 3) bytes.
unsigned DecodeUtf8(const unsigned char* p, size_t n)
{
    if (n == 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
}

}  // namespace

// CP866 is converted a byte or a character at a time through two tables
// instead of iconv's general machinery (several times faster). The tables are
// filled by iconv itself, once per process, so the bytes are the same: each
// byte's UTF-8 text, and the byte of each character below U+2600 that
// converts back to it. Characters outside the table still go through iconv.
struct CEncodingConverter::ByteTable {
    static const unsigned LIMIT = 0x2600;  // above the box drawing characters
    bool usable = true;
    unsigned char utf8[256][4] = {};
    unsigned char utf8Len[256] = {};
    unsigned char byteOf[LIMIT] = {};  // 0: not in the table

    ByteTable(iconv_t to, iconv_t from)
    {
        for (unsigned b = 0; b < 256 && usable; ++b) {
            char in = static_cast<char>(b);
            size_t n = Once(to, &in, 1, reinterpret_cast<char*>(utf8[b]), 4);
            // Every byte must be one character of at most 3 bytes, and ASCII itself.
            usable = n >= 1 && n <= 3 && (b >= 0x80 || (n == 1 && utf8[b][0] == b));
            utf8Len[b] = static_cast<unsigned char>(n);
        }
        for (unsigned b = 0; b < 256 && usable; ++b) {
            char back[4];
            size_t n = Once(from, reinterpret_cast<char*>(utf8[b]), utf8Len[b], back, sizeof back);
            if (n != 1 || static_cast<unsigned char>(back[0]) != b) {
                usable = b >= 0x80;  // an ASCII byte must convert back to itself
                continue;
            }
            if (b < 0x80) continue;
            unsigned cp = DecodeUtf8(utf8[b], utf8Len[b]);
            if (utf8Len[b] >= 2 && cp < LIMIT) byteOf[cp] = static_cast<unsigned char>(b);
        }
    }

    // The length of the UTF-8 character at in (left bytes there) when the
    // table has its byte, which goes to byte; else 0.
    size_t Lookup(const unsigned char* in, size_t left, unsigned char& byte) const
    {
        const unsigned c = in[0];
        if (c >= 0xC2 && c <= 0xDF) {  // two bytes
            if (left < 2 || (in[1] & 0xC0) != 0x80) return 0;
            byte = byteOf[(c & 0x1Fu) << 6 | (in[1] & 0x3Fu)];
            return byte ? 2 : 0;
        }
        if (Utf8SequenceLength(in, left) != 3) return 0;
        const unsigned cp = DecodeUtf8(in, 3);
        byte = cp < LIMIT ? byteOf[cp] : 0;
        return byte ? 3 : 0;
    }

    // Bytes written by one complete conversion of in, or 0 when it fails.
    static size_t Once(iconv_t cd, char* in, size_t len, char* out, size_t room)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* o = out;
        size_t r = iconv(cd, &in, &len, &o, &room);
        if (r == static_cast<size_t>(-1) || len != 0) return 0;
        r = iconv(cd, nullptr, nullptr, &o, &room);
        return r == static_cast<size_t>(-1) ? 0 : static_cast<size_t>(o - out);
    }
};

CEncodingConverter::CEncodingConverter()
    : toUtf8(NO_CONVERSION), fromUtf8(NO_CONVERSION), buffer(nullptr), bufferSize(0), table(nullptr)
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
    buffer = static_cast<char*>(std::calloc(ENCODING_BUFFER_SIZE, 1));
    if (!buffer) return -1;
    bufferSize = ENCODING_BUFFER_SIZE;
    if (strcasecmp(codePage, "cp866") == 0) {
        static const ByteTable cp866(toUtf8, fromUtf8);
        if (cp866.usable) table = &cp866;
    }
    return 0;
}

// iconv over the text; where it stops at something it cannot convert, a "?"
// takes its place and conversion goes on after it (one byte on); where the
// buffer is full, the buffer grows. UTF-8 goes a character at a time (see
// AppendUtf8).
bool CEncodingConverter::Append(iconv_t cd, const char* text, size_t len, bool utf8Source, size_t& used)
{
    if (utf8Source) return AppendUtf8(cd, text, len, used);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    size_t inLeft = len;
    for (;;) {
        if (!Reserve(buffer, bufferSize, used + 8)) return false;
        char* out = buffer + used;
        size_t outLeft = bufferSize - used - 2;  // room for a "?" and the NUL
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = out - buffer;
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            if (!Reserve(buffer, bufferSize, bufferSize * 2)) return false;
            continue;
        }
        ++in;
        --inLeft;
        buffer[used++] = '?';
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    for (;;) {  // back to the initial shift state (nothing to write for cp866 and UTF-8)
        if (!Reserve(buffer, bufferSize, used + 8)) return false;
        char* out = buffer + used;
        size_t outLeft = bufferSize - used - 1;
        size_t r = iconv(cd, nullptr, nullptr, &out, &outLeft);
        used = out - buffer;
        if (r != static_cast<size_t>(-1) || errno != E2BIG) break;
        if (!Reserve(buffer, bufferSize, bufferSize * 2)) return false;
    }
    return true;
}

// Each well-formed character is converted on its own, and one that gives no
// bytes becomes "?" just as one that iconv refuses: glibc drops some
// characters (the language tags U+E0000 to U+E007F) without an error. A byte
// that starts no well-formed character is one "?".
bool CEncodingConverter::AppendUtf8(iconv_t cd, const char* text, size_t len, size_t& used)
{
    const size_t CHARACTER_ROOM = 32;  // more than any code page writes for one character
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < len) {
        if (!Reserve(buffer, bufferSize, used + CHARACTER_ROOM + 1)) return false;
        size_t n = Utf8SequenceLength(p + i, len - i);
        if (n == 0) {
            buffer[used++] = '?';
            ++i;
            continue;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text + i);
        size_t inLeft = n;
        char* out = buffer + used;
        size_t outLeft = CHARACTER_ROOM;
        size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (r != static_cast<size_t>(-1)) r = iconv(cd, nullptr, nullptr, &out, &outLeft);
        if (r == static_cast<size_t>(-1) || inLeft != 0 || out == buffer + used)
            buffer[used++] = '?';
        else
            used = out - buffer;
        i += n;
    }
    return true;
}

const char* CEncodingConverter::Convert(iconv_t cd, const char* text, size_t len, bool utf8Source, size_t& outLen)
{
    if (cd == NO_CONVERSION || !buffer || !text) return nullptr;
    size_t used = 0;
    if (!table) {
        if (!Append(cd, text, len, utf8Source, used)) return nullptr;
    } else if (!utf8Source) {
        // At most 3 bytes a byte, and one spare for the 4-byte copies.
        if (len > (static_cast<size_t>(-1) - 8) / 3 || !Reserve(buffer, bufferSize, len * 3 + 8)) return nullptr;
        const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
        char* out = buffer;
        size_t i = 0;
        while (i < len) {
            if (i + 8 <= len && IsAscii8(in + i)) {
                std::memcpy(out, in + i, 8);
                out += 8;
                i += 8;
                continue;
            }
            unsigned b = in[i++];
            std::memcpy(out, table->utf8[b], 4);
            out += table->utf8Len[b];
        }
        used = out - buffer;
    } else {
        // Never more bytes than UTF-8 has; what the table lacks (up to the
        // next ASCII byte, where iconv is back in step) goes through iconv.
        if (len > static_cast<size_t>(-1) - 8 || !Reserve(buffer, bufferSize, len + 8)) return nullptr;
        const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
        size_t i = 0;
        while (i < len) {
            char* out = buffer + used;
            while (i < len) {
                unsigned c = in[i];
                if (c < 0x80) {
                    if (i + 8 <= len && IsAscii8(in + i)) {
                        std::memcpy(out, in + i, 8);
                        out += 8;
                        i += 8;
                    } else {
                        *out++ = static_cast<char>(c);
                        ++i;
                    }
                    continue;
                }
                unsigned char b = 0;
                const size_t n = table->Lookup(in + i, len - i, b);
                if (!n) break;
                *out++ = static_cast<char>(b);
                i += n;
            }
            used = out - buffer;
            if (i == len) break;
            size_t end = i + 1;
            while (end < len && in[end] >= 0x80) ++end;
            if (!Append(cd, text + i, end - i, true, used)) return nullptr;
            i = end;
        }
    }
    buffer[used] = '\0';
    outLen = used;
    return buffer;
}

long CEncodingConverter::WriteLineText(const char* text, size_t len, char* out, size_t room)
{
    if (fromUtf8 == NO_CONVERSION || !buffer || !text) return -1;
    if (!table) {
        const void* nul = std::memchr(text, '\0', len);
        size_t n = 0;
        const char* bytes = Convert(fromUtf8, text, nul ? static_cast<const char*>(nul) - text : len, true, n);
        if (!bytes || n > room) return -1;
        for (size_t i = 0; i < n; ++i) out[i] = bytes[i] == '\n' || bytes[i] == '\r' ? ' ' : bytes[i];
        return static_cast<long>(n);
    }
    // As Convert's table path, straight into out; at most a byte for a byte.
    if (room < len) return -1;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    char* o = out;
    size_t i = 0;
    while (i < len) {
        while (i + 8 <= len && IsPlainText8(in + i)) {
            std::memcpy(o, in + i, 8);
            o += 8;
            i += 8;
        }
        unsigned c = 0;
        while (i < len && (c = in[i]) > '\r' && c < 0x80) {  // the usual byte
            *o++ = static_cast<char>(c);
            ++i;
        }
        if (i == len) break;
        if (c < 0x80) {
            if (c == 0) break;
            *o++ = c == '\n' || c == '\r' ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        unsigned char b = 0;
        if (const size_t n = table->Lookup(in + i, len - i, b)) {
            *o++ = static_cast<char>(b);
            i += n;
            continue;
        }
        // What the table lacks, up to the next ASCII byte, goes through iconv.
        size_t next = i + 1;
        while (next < len && in[next] >= 0x80) ++next;
        size_t used = 0;
        if (!Append(fromUtf8, text + i, next - i, true, used) || used > room - static_cast<size_t>(o - out)) return -1;
        for (size_t k = 0; k < used; ++k) *o++ = buffer[k] == '\n' || buffer[k] == '\r' ? ' ' : buffer[k];
        i = next;
    }
    return static_cast<long>(o - out);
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
    table = nullptr;
}
