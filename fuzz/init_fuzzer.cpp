// Init followed by request decoding, as a page does. The first input byte
// picks the CGI environment, the rest is the body (or the query):
//   0  GET, QUERY_STRING = rest
//   1  POST without CONTENT_LENGTH
//   2  POST, CONTENT_LENGTH = the next two bytes as a number (0-65535)
//   3  POST, CONTENT_LENGTH = the text up to the first line feed, as it is
//   4  REQUEST_METHOD = the text up to the first line feed, QUERY_STRING = rest
// Standard input is a memory file on descriptor 0 holding the body, so both
// stdio and plain reads of descriptor 0 see it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "CCgiRequest.h"
#include "FuzzSupport.h"

namespace {

void SetBody(const std::string& body)
{
    FUZZ_CHECK(::ftruncate(0, 0) == 0, "cannot empty standard input");
    size_t done = 0;
    while (done < body.size()) {
        ssize_t w = ::pwrite(0, body.data() + done, body.size() - done, static_cast<off_t>(done));
        FUZZ_CHECK(w > 0, "cannot fill standard input");
        done += static_cast<size_t>(w);
    }
    // Drops what stdio buffered of the last input (a seek alone would reuse
    // it), then rewinds descriptor 0.
    std::fflush(stdin);
    std::fseek(stdin, 0, SEEK_SET);
    std::clearerr(stdin);
}

// setenv keeps every value it was ever given; over millions of inputs that
// grows without end. putenv takes our own buffer instead, one per variable.
void SetEnv(const std::string& name, const std::string& value)
{
    // Never destroyed: the environment points into it up to the very end.
    static auto* buffers = new std::map<std::string, std::vector<char>>;
    const std::string entry = name + "=" + value;
    std::vector<char> buffer(entry.begin(), entry.end());
    buffer.push_back('\0');
    FUZZ_CHECK(::putenv(buffer.data()) == 0, "cannot set a CGI variable");
    (*buffers)[name].swap(buffer);  // the old buffer goes only now that the environment lets go of it
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string UpTo(const std::string& text, char c)
{
    return text.substr(0, text.find(c));
}

// What fgets into n + 1 bytes gives: at most n bytes, through the first line
// feed; then the text up to its first NUL.
std::string ExpectedBody(const std::string& body, long n)
{
    if (n <= 0) return std::string();
    std::string read = body.substr(0, static_cast<size_t>(n));
    size_t lf = read.find('\n');
    if (lf != std::string::npos) read.resize(lf + 1);
    return UpTo(read, '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    int fd = ::memfd_create("kordal-fuzz-stdin", 0);
    if (fd < 0 || ::dup2(fd, 0) < 0) {
        std::perror("fuzz: cannot set up standard input");
        std::abort();
    }
    if (fd != 0) ::close(fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int mode = data[0] % 5;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string method = "POST", length, query = "fromQuery=1", body;
    bool haveLength = true;
    switch (mode) {
    case 0:
        method = "GET";
        query = rest;
        break;
    case 1:
        haveLength = false;
        body = rest;
        break;
    case 2:
        if (rest.size() < 2) return 0;
        length = std::to_string(static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8);
        body = rest.substr(2);
        break;
    case 3:
        length = UpTo(UpTo(rest, '\n'), '\0');
        body = rest.find('\n') == std::string::npos ? std::string() : rest.substr(rest.find('\n') + 1);
        break;
    default:
        method = UpTo(UpTo(rest, '\n'), '\0');
        query = rest.find('\n') == std::string::npos ? std::string() : rest.substr(rest.find('\n') + 1);
        break;
    }
    query = UpTo(query, '\0');  // an environment value ends at its first NUL

    SetEnv("REQUEST_METHOD", method);
    SetEnv("QUERY_STRING", query);
    if (haveLength)
        SetEnv("CONTENT_LENGTH", length);
    else
        ::unsetenv("CONTENT_LENGTH");
    SetBody(body);

    const std::string text = Init();

    if (method != "POST") {
        FUZZ_CHECK(text == query, "a request other than POST must give QUERY_STRING");
    } else {
        errno = 0;
        const long n = haveLength ? std::strtol(length.c_str(), nullptr, 10) : 0;
        // Any length (the body is far below Init's limit): a 64-bit read past
        // the 32-bit range gives the same text as Init's saturated one.
        if (errno == 0) FUZZ_CHECK(text == ExpectedBody(body, n), "POST body differs from fgets");
        FUZZ_CHECK(text.size() <= body.size(), "POST text longer than the body");
    }

    // An "&" reaches a name or a value, and an "=" a name, only when it was
    // sent encoded, and "%26" and "%3D" (or "%3d") are the only codes that
    // give them ("%" reads two characters at most); so the map holds no more
    // of them than the text holds codes, none when it holds no "%". No name
    // or value holds a line feed or a NUL.
    CCgiRequest request(text);
    size_t amps = 0, equals = 0;
    for (const auto& p : request.params) {
        amps += Occurrences(p.first, "&") + Occurrences(p.second, "&");
        equals += Occurrences(p.first, "=");
        FUZZ_CHECK((p.first + p.second).find_first_of(std::string("\n\0", 2)) == std::string::npos,
                   "a name or value holds a line feed or a NUL");
    }
    FUZZ_CHECK(amps <= Occurrences(text, "%26"), "more \"&\" in names and values than \"%26\" in the text");
    FUZZ_CHECK(equals <= Occurrences(text, "%3D") + Occurrences(text, "%3d"),
               "more \"=\" in names than \"%3D\" in the text");
    return 0;
}
