// Request decoding: the input is a raw query. The decoded text and the
// parameter map are compared with a plain reference: "%" takes the (at most)
// two characters after it as the C library's scanf "%x" reads them; the raw
// text splits at "&", each piece at its first "=", and the name and the value
// are decoded apart; a piece without "=", with a NUL or a line feed in its
// name, or with a line feed in its value before the first NUL, is dropped; a
// value ends at its first NUL; the first value of a name wins. A name whose
// first value was cut at a NUL or dropped for a line feed is among the cut
// names. The map also survives a round trip: every pair sent back with each
// byte encoded reads back the same, and whole.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "CCgiRequest.h"
#include "FuzzSupport.h"

namespace {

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

std::map<std::string, std::string> ReferenceParse(const std::string& raw, std::set<std::string>& cut)
{
    std::map<std::string, std::string> params;
    size_t pos = 0;
    while (pos < raw.size()) {
        size_t amp = raw.find('&', pos);
        if (amp == std::string::npos) amp = raw.size();
        const std::string piece = raw.substr(pos, amp - pos);
        pos = amp + 1;
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = ReferenceDecode(piece.substr(0, eq));
        std::string value = ReferenceDecode(piece.substr(eq + 1));
        const bool nul = value.find('\0') != std::string::npos;
        value = value.substr(0, value.find('\0'));
        if (name.find('\0') != std::string::npos || name.find('\n') != std::string::npos) continue;
        const bool lineFeed = value.find('\n') != std::string::npos;
        if ((nul || lineFeed) && !params.count(name)) cut.insert(name);
        if (lineFeed) continue;
        params.emplace(name, value);
    }
    return params;
}

// Every byte as %XX, as a browser's encodeURIComponent would send a typed
// "&", "=", "%" or "+".
std::string EncodeAll(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    CCgiRequest request(raw);
    FUZZ_CHECK(request.query == ReferenceDecode(raw), "decoded query differs from scanf-style decoding");
    std::set<std::string> cut;
    FUZZ_CHECK(request.params == ReferenceParse(raw, cut), "parameters differ from the reference split");
    FUZZ_CHECK(request.cutNames == cut, "cut names differ from the reference split");

    std::string sent;
    for (const auto& p : request.params) sent += EncodeAll(p.first) + "=" + EncodeAll(p.second) + "&";
    const CCgiRequest back(sent);
    FUZZ_CHECK(back.params == request.params, "encoded names and values do not read back as sent");
    FUZZ_CHECK(back.cutNames.empty(), "encoded names and values do not read back whole");
    return 0;
}
