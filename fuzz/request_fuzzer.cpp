// Request decoding, two ways from one input.
//
// The input as a raw query: the decoded text equals the C library's scanf
// reading of every "%" ("%x" over the (at most) two characters after it, the
// low byte appended, both characters consumed); each piece between two "&" is
// read on its own, so the map is the pieces' maps put together, the first
// value of a name winning; no name or value holds a line feed or a NUL. A
// name is among the cut names when a piece of it came cut at a NUL or with a
// line feed in its value before the name had a value.
//
// The input as a list of pairs: the fuzzer makes up names and values (often
// holding "&", "=" and "%"), writes each byte in one of the forms a browser or
// a hand-typed link may use, joins the pairs into a query and reads it back.
// The map must hold exactly the pairs as made up: the first value of a name
// wins, a name with a NUL or a line feed drops its pair, a value ends at its
// first NUL and a line feed before that drops the pair; pieces without "="
// and empty pieces add nothing. The names whose value came cut or dropped
// before they had one are exactly the cut names.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CCgiRequest.h"
#include "FuzzSupport.h"

namespace {

typedef std::map<std::string, std::string> Params;

std::string ReferenceDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        size_t avail = text.size() - i - 1 < 2 ? text.size() - i - 1 : 2;
        char window[3] = {0, 0, 0};
        for (size_t k = 0; k < avail; ++k) window[k] = text[i + 1 + k];
        unsigned value = 0;
        if (std::sscanf(window, "%x", &value) == 1) out += static_cast<char>(value & 0xffu);
        i += 1 + avail;
    }
    return out;
}

// ---- The input as a raw query

void CheckRawQuery(const std::string& raw)
{
    CCgiRequest request(raw);
    FUZZ_CHECK(request.query == ReferenceDecode(raw), "decoded query differs from scanf-style decoding");

    Params joined;
    std::set<std::string> cut;
    for (size_t pos = 0;;) {
        const size_t amp = raw.find('&', pos);
        const CCgiRequest piece(raw.substr(pos, amp - pos));
        for (const auto& name : piece.cutNames)
            if (!joined.count(name)) cut.insert(name);
        for (const auto& p : piece.params) joined.insert(p);
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    FUZZ_CHECK(request.params == joined, "the map is not made of the pieces between \"&\" read one by one");
    FUZZ_CHECK(request.cutNames == cut, "the cut names are not those of the pieces read one by one");

    for (const auto& p : request.params)
        FUZZ_CHECK((p.first + p.second).find_first_of(std::string("\n\0", 2)) == std::string::npos,
                   "a name or value holds a line feed or a NUL");
}

// ---- The input as a list of pairs

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool Empty() const { return p_ == end_; }
    unsigned Next() { return p_ == end_ ? 0u : *p_++; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// One byte of a made-up name or value and the form it is sent in.
struct Glyph {
    unsigned char byte;
    unsigned form;
};

// Input bytes 0x00-0x1E stand for the bytes the decoding treats apart (half
// of them "&" and "="); 0x1F takes the next input byte as it is; any other
// byte stands for itself.
const char kSpecial[31] = {'&',  '=',  '&',  '=',  '&', '=', '&', '=', '&', '=', '%', '%', '+', '+', ' ', '\t',
                           '\r', '\n', '\0', '\0', '#', ';', '0', '9', 'a', 'f', 'A', 'F', 'x', '-', 'z'};

std::vector<Glyph> ReadGlyphs(Reader& in, unsigned count)
{
    std::vector<Glyph> glyphs;
    for (unsigned i = 0; i < count && !in.Empty(); ++i) {
        unsigned b = in.Next();
        if (b < sizeof kSpecial)
            b = static_cast<unsigned char>(kSpecial[b]);
        else if (b == 0x1F)
            b = in.Next();
        glyphs.push_back(Glyph{static_cast<unsigned char>(b), in.Next()});
    }
    return glyphs;
}

std::string Text(const std::vector<Glyph>& glyphs)
{
    std::string text;
    for (const Glyph& g : glyphs) text += static_cast<char>(g.byte);
    return text;
}

char HexDigit(unsigned v, bool lower)
{
    return (lower ? "0123456789abcdef" : "0123456789ABCDEF")[v & 15];
}

std::string Hex(unsigned char c, bool lower)
{
    return std::string{'%', HexDigit(c >> 4, lower), HexDigit(c, lower)};
}

// Writes one byte of a name (name: true) or a value. A "%" takes the two
// characters after it, so a short form ("%4") stands only where nothing can
// continue its number: at the end of its part, or before a character that is
// consumed with it ("%4z"). A "%" followed by no number adds nothing.
void Encode(const Glyph& g, bool name, bool last, std::string& out)
{
    const unsigned char c = g.byte;
    const unsigned variant = g.form >> 3;
    const bool rawAllowed = c != '&' && c != '%' && !(name && c == '=');
    switch (g.form & 7) {
    case 0:
    case 1: out += rawAllowed ? std::string(1, static_cast<char>(c)) : Hex(c, variant & 1); return;
    case 2: out += Hex(c, false); return;
    case 3: out += Hex(c, true); return;
    case 4:  // one digit: "%4" at the end or "%4z"; "%-1" is 0xFF, "%-F" 0xF1
        if (c < 16) {
            out += std::string{'%', HexDigit(c, variant & 1)};
            if (!last) {
                static const char junk[] = "zg-% +=";
                out += junk[variant % (name ? 6 : 7)];
            }
        } else if (c >= 0xF1) {
            out += std::string{'%', '-', HexDigit(256u - c, variant & 1)};
        } else {
            out += Hex(c, variant & 1);
        }
        return;
    case 5:  // white space or "+" before one digit: "% 4", "%+4"
        if (c < 16) {
            static const char lead[] = " +\t";
            out += std::string{'%', lead[variant % 3], HexDigit(c, false)};
        } else {
            out += Hex(c, false);
        }
        return;
    default: {  // a "%" that adds nothing, then the byte
        static const char* const noise[] = {"%zz", "%g-", "%--", "%+g", "% z", "%%z"};
        out += noise[variant % 6];
        out += rawAllowed ? std::string(1, static_cast<char>(c)) : Hex(c, false);
        return;
    }
    }
}

std::string EncodePart(const std::vector<Glyph>& glyphs, bool name, unsigned tail)
{
    static const char* const tails[] = {"", "", "%", "%g"};  // a "%" at the end adds nothing
    const std::string end = tails[tail & 3];
    std::string out;
    for (size_t i = 0; i < glyphs.size(); ++i) Encode(glyphs[i], name, i + 1 == glyphs.size() && end.empty(), out);
    return out + end;
}

// Every piece starts with two bytes: the kind and the name's length and
// ending, then the value's length and ending; then two bytes per byte of the
// name and of the value (the byte, its form).
void CheckMadeUpPairs(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    std::string query;
    Params expected;
    std::set<std::string> cut;
    while (!in.Empty()) {
        const unsigned head = in.Next(), valueHead = in.Next();
        const std::vector<Glyph> name = ReadGlyphs(in, (head >> 2) & 15);
        if (!query.empty() || (head & 3) == 3) query += '&';
        switch (head & 3) {
        case 3: break;                                              // an empty piece ("&&")
        case 2: query += EncodePart(name, true, head >> 6); break;  // no "=": no pair
        default: {
            const std::vector<Glyph> value = ReadGlyphs(in, valueHead & 31);
            query += EncodePart(name, true, head >> 6) + "=" + EncodePart(value, false, valueHead >> 5);
            const std::string n = Text(name);
            std::string v = Text(value);
            const bool nul = v.find('\0') != std::string::npos;
            v = v.substr(0, v.find('\0'));
            if (n.find_first_of(std::string("\n\0", 2)) != std::string::npos) break;
            const bool lineFeed = v.find('\n') != std::string::npos;
            if ((nul || lineFeed) && !expected.count(n)) cut.insert(n);
            if (!lineFeed) expected.emplace(n, v);
        }
        }
    }
    if (size & 1) query += '&';  // a final "&" gives no piece

    const CCgiRequest request(query);
    FUZZ_CHECK(request.params == expected, "the pairs sent do not read back as made up");
    FUZZ_CHECK(request.cutNames == cut, "the names cut or dropped are not those made up so");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckRawQuery(std::string(reinterpret_cast<const char*>(data), size));
    CheckMadeUpPairs(data, size);
    return 0;
}
