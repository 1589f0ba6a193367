// Decoding of the request text into the parameter map.
#include "CCgiRequest.h"

#include <cstdio>
#include <utility>

#include "KordalNumbers.h"

namespace {

// Reads a short window of text as the C library's scanf "%x" does, without
// looking past the window: leading white space, an optional sign, an optional
// "0x"/"0X" prefix, then hexadecimal digits up to the first other character.
// The window ends at its first NUL byte. Returns false when no number is there.
bool ScanHex(const char* p, std::size_t n, unsigned* value)
{
    std::size_t i = 0;
    while (i < n && p[i] != '\0' &&
           (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\v' || p[i] == '\f' || p[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    unsigned v = 0;
    bool digits = false;
    if (i < n && p[i] == '0') {  // "0" alone, or the start of a "0x" prefix
        digits = true;
        ++i;
        if (i < n && (p[i] == 'x' || p[i] == 'X')) ++i;
    }
    for (; i < n && HexDigitValue(p[i]) >= 0; ++i) {
        v = v * 16u + static_cast<unsigned>(HexDigitValue(p[i]));
        digits = true;
    }
    if (!digits) return false;
    *value = negative ? 0u - v : v;
    return true;
}

// Calls f(piece) for every piece of text split at "&": two "&" in a row give
// an empty piece, a final "&" gives none (as reading a stream up to "&" does).
template <class F>
void ForEachPiece(const std::string& text, F f)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        f(text.substr(pos, amp - pos));
        pos = amp + 1;
    }
}

// "%" and the (at most) two characters after it are read as scanf "%x" reads
// them and give the low byte of the number; all three are consumed even when
// the number ended earlier ("%4z" gives the byte 4). A "%" with no number in
// those characters (or at the very end) adds nothing and still consumes them.
// "+" stays "+".
std::string Decode(const char* text, std::size_t n)
{
    std::string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        const std::size_t avail = n - i - 1 < 2 ? n - i - 1 : 2;
        unsigned value = 0;
        if (ScanHex(text + i + 1, avail, &value)) out += static_cast<char>(value & 0xffu);
        i += 1 + avail;
    }
    return out;
}

// What became of a piece.
enum class Piece { Dropped, Whole, CutAtNul, LineFeed };

// Splits a raw piece at its first "=" and decodes the name and the value
// apart, so that an encoded "&" or "=" stays in them. A decoded NUL ends the
// piece: in the name it leaves no "=", so the piece is dropped; in the value
// it ends the value (CutAtNul). A piece without "=", or with a line feed in
// its name, is dropped; one with a line feed in its value (before any NUL) is
// dropped too, but its name is known (LineFeed).
Piece DecodePair(const std::string& piece, std::string* name, std::string* value)
{
    const std::size_t eq = piece.find('=');
    if (eq == std::string::npos) return Piece::Dropped;
    *name = Decode(piece.data(), eq);
    if (name->find('\0') != std::string::npos || name->find('\n') != std::string::npos) return Piece::Dropped;
    *value = Decode(piece.data() + eq + 1, piece.size() - eq - 1);
    const std::size_t nul = value->find('\0');
    if (nul != std::string::npos) value->resize(nul);
    if (value->find('\n') != std::string::npos) return Piece::LineFeed;
    return nul == std::string::npos ? Piece::Whole : Piece::CutAtNul;
}

}  // namespace

CCgiRequest::CCgiRequest(std::string text) : query(UriDecode(text)), raw_(std::move(text))
{
    Parse();
}

CCgiRequest::~CCgiRequest() = default;

std::string CCgiRequest::UriDecode(const std::string& text)
{
    return Decode(text.data(), text.size());
}

// The raw text is split before decoding: what was typed as "&" or "=" (sent
// as %26 or %3D) arrives in the name or value as typed.
void CCgiRequest::Parse()
{
    std::string name, value;
    ForEachPiece(raw_, [&](const std::string& piece) {
        const Piece got = DecodePair(piece, &name, &value);
        if (got == Piece::Dropped || params.count(name)) return;  // first value wins
        if (got != Piece::Whole) cutNames.insert(name);
        if (got != Piece::LineFeed) params.emplace(name, value);
    });
}

void CCgiRequest::ParseD()
{
    std::string name, value;
    ForEachPiece(raw_, [&](const std::string& piece) {
        const Piece got = DecodePair(piece, &name, &value);
        if (got == Piece::Dropped || got == Piece::LineFeed) return;
        std::printf("%s=%s\n", name.c_str(), value.c_str());
        params[name] = value;  // last value wins
        std::printf("%s=%s\n", name.c_str(), params[name].c_str());
    });
}

// "%" followed by fewer than two bytes before end reads only those bytes;
// nothing past end is read. Returns the number of bytes written before the
// final line feed.
int unencode(char* src, char* end, char* dst)
{
    char* out = dst;
    while (src < end) {
        if (*src == '+') {
            *out++ = ' ';
            ++src;
        } else if (*src == '%') {
            const std::size_t avail = end - src - 1 < 2 ? static_cast<std::size_t>(end - src - 1) : 2;
            unsigned value = 0;
            *out++ = ScanHex(src + 1, avail, &value) ? static_cast<char>(value & 0xffu) : '?';
            src += 1 + avail;
        } else {
            *out++ = *src++;
        }
    }
    const int written = static_cast<int>(out - dst);
    *out++ = '\n';
    *out = '\0';
    return written;
}
