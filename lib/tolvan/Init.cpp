// The raw request text of a GET or POST request.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCgiRequest.h"
#include "KordalNumbers.h"

namespace {

// A body whose first line runs past this many bytes is refused (the result is
// empty, and InitBodyTooLarge tells so): no form of the module comes near it,
// and the request must not grow without bound. Only bytes that actually
// arrive count, never CONTENT_LENGTH.
const std::size_t kMaxBody = 16u << 20;

bool bodyTooLarge = false;  // of the last Init

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// POST: the first line of standard input, at most CONTENT_LENGTH bytes, up to
// its first NUL; a body shorter than CONTENT_LENGTH gives what there is. A
// CONTENT_LENGTH that is missing, not a number, zero or negative gives the
// empty text, and so does an input that ends before its first byte or a line
// longer than kMaxBody. Any other method: QUERY_STRING.
std::string Init()
{
    bodyTooLarge = false;
    std::string result = Env("QUERY_STRING");
    if (Env("REQUEST_METHOD") != "POST") return result;

    const long n = StrToLong32(Env("CONTENT_LENGTH").c_str(), nullptr, 10);
    if (n <= 0) return std::string();
    result.clear();
    // As fgets reads it: up to n bytes, through the first line feed. What
    // follows a NUL is never part of the text, so reading stops there too.
    char chunk[4096];
    std::size_t used = 0;
    for (long i = 0; i < n; ++i) {
        const int c = getc_unlocked(stdin);
        if (c == EOF || c == '\0') break;
        chunk[used++] = static_cast<char>(c);
        if (c == '\n') break;
        if (used == sizeof chunk) {
            if (result.size() + used > kMaxBody) break;
            result.append(chunk, used);
            used = 0;
        }
    }
    if (result.size() + used > kMaxBody) {
        bodyTooLarge = true;
        return std::string();
    }
    result.append(chunk, used);
    return result;
}

bool InitBodyTooLarge()
{
    return bodyTooLarge;
}
