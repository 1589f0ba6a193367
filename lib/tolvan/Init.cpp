// The raw request text of a GET or POST request.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCgiRequest.h"
#include "KordalNumbers.h"

namespace {

// Larger POST bodies are refused (the result is empty and standard input is
// not read): no form of the module comes near this size, and a truncated body
// could store a cut value.
const long kMaxBody = 1L << 20;

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

// POST: the first line of standard input, at most CONTENT_LENGTH bytes, up to
// its first NUL. A CONTENT_LENGTH that is missing, not a number, zero,
// negative or above kMaxBody gives the empty text, and so does an input that
// ends before its first byte. Any other method: QUERY_STRING.
std::string Init()
{
    std::string result = Env("QUERY_STRING");
    if (Env("REQUEST_METHOD") != "POST") return result;

    const long n = StrToLong32(Env("CONTENT_LENGTH").c_str(), nullptr, 10);
    if (n <= 0 || n > kMaxBody) return std::string();
    std::vector<char> buf;
    try {
        buf.assign(static_cast<std::size_t>(n) + 1, '\0');
    } catch (...) {
        return std::string();
    }
    if (!std::fgets(buf.data(), static_cast<int>(n + 1), stdin)) return std::string();
    return std::string(buf.data());
}
