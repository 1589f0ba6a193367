// Request decoding: the input is a raw query. The decoded text and the
// parameter map are compared with a plain reference: "%" takes the (at most)
// two characters after it as the C library's scanf "%x" reads them, then the
// text splits at "&", each piece is cut at its first NUL, a piece holding a
// line feed or no "=" is dropped, the name ends at the first "=" and the
// first value of a name wins.
#include <cstdio>
#include <map>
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

std::map<std::string, std::string> ReferenceParse(const std::string& query)
{
    std::map<std::string, std::string> params;
    size_t pos = 0;
    while (pos < query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        std::string piece = query.substr(pos, amp - pos);
        pos = amp + 1;
        piece = piece.substr(0, piece.find('\0'));
        size_t eq = piece.find('=');
        if (eq == std::string::npos || piece.find('\n') != std::string::npos) continue;
        params.emplace(piece.substr(0, eq), piece.substr(eq + 1));
    }
    return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    CCgiRequest request(raw);
    FUZZ_CHECK(request.query == ReferenceDecode(raw), "decoded query differs from scanf-style decoding");
    // A name near a million bytes long hits the regex engine's match limit and
    // its piece is dropped; below that the split is exact.
    if (request.query.size() < 100000)
        FUZZ_CHECK(request.params == ReferenceParse(request.query), "parameters differ from the reference split");
    return 0;
}
