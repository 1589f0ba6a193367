// Reading the request text from the CGI environment and standard input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "CCgiRequest.h"
#include "TestIo.h"

namespace {

struct InitCase {
    const char* what;
    std::optional<std::string> method;
    std::optional<std::string> contentLength;
    std::optional<std::string> query;
    std::string body;
    std::string expected;
    bool tooLarge = false;  // what InitBodyTooLarge tells afterwards
};

// Sets (or unsets) one variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Init with the given environment and standard input.
std::string RunInit(const InitCase& c)
{
    ScopedEnv method("REQUEST_METHOD", c.method);
    ScopedEnv length("CONTENT_LENGTH", c.contentLength);
    ScopedEnv query("QUERY_STRING", c.query);
    return tolvan_test::WithStdin(&c.body, [] { return Init(); });
}

const std::string kBig(1u << 20, 'b');
const std::string kLimit(16u << 20, 'l');  // the largest body taken

TEST(TolvanInit, RequestsGiveTheirText)
{
    const std::vector<InitCase> cases = {
        {"GET", "GET", {}, "a=1", "x=9", "a=1"},
        {"unset method", {}, {}, "a=1", "", "a=1"},
        {"other method", "HEAD", "3", "a=1", "x=9", "a=1"},
        {"method case", "post", "3", "a=1", "x=9", "a=1"},
        {"all unset", {}, {}, {}, "", ""},
        {"POST", "POST", "7", "q=1", "a=1&b=2", "a=1&b=2"},
        {"POST limited", "POST", "3", "", "a=1&b=2", "a=1"},
        {"POST blanks and sign", "POST", " +7", "", "a=1&b=2", "a=1&b=2"},
        {"POST digits then text", "POST", "7kb", "", "a=1&b=2", "a=1&b=2"},
        {"POST length missing", "POST", {}, "q=1", "a=1", ""},
        {"POST length zero", "POST", "0", "", "a=1", ""},
        {"POST length negative", "POST", "-1", "", "a=1", ""},
        {"POST length very negative", "POST", "-4294967297", "", "a=1", ""},
        {"POST length not a number", "POST", "abc", "", "a=1", ""},
        {"POST length 32-bit max", "POST", "2147483647", "", "a=1&b=2", "a=1&b=2"},
        // Saturates at the 32-bit limit instead of wrapping to 3.
        {"POST length past 32 bits", "POST", "4294967299", "", "a=1&b=2", "a=1&b=2"},
        {"POST short body", "POST", "100", "", "a=1", "a=1"},
        // A length far above the body is not a reason to refuse it.
        {"POST length 2000000, short body", "POST", "2000000", "", "a=1&b=2", "a=1&b=2"},
        {"POST empty input", "POST", "5", "", "", ""},
        {"POST first line only", "POST", "11", "", "a=1\nb=2&c=3", "a=1\n"},
        {"POST body ends in LF", "POST", "8", "", "a=1&b=2\n", "a=1&b=2\n"},
        {"POST up to NUL", "POST", "7", "", std::string("a=1\0b=2", 7), "a=1"},
        {"POST one MiB", "POST", std::to_string(kBig.size()), "", kBig, kBig},
        {"POST past one MiB", "POST", std::to_string(kBig.size() + 1), "", kBig + "c", kBig + "c"},
        // Only the bytes that arrive count against the limit, never the length.
        {"POST at the limit", "POST", "2147483647", "", kLimit, kLimit},
        {"POST line at the limit", "POST", "2147483647", "", kLimit.substr(1) + "\nrest", kLimit.substr(1) + "\n"},
        {"POST past the limit", "POST", "2147483647", "", kLimit + "c", "", true},
        {"POST past the limit, length cuts it", "POST", std::to_string(kLimit.size()), "", kLimit + "c", kLimit},
    };
    for (const InitCase& c : cases) {
        const std::string got = RunInit(c);
        EXPECT_EQ(c.tooLarge, InitBodyTooLarge()) << c.what;
        if (got.size() > 100 || c.expected.size() > 100)  // no megabytes in the failure message
            EXPECT_TRUE(got == c.expected) << c.what << ": " << got.size() << " bytes";
        else
            EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(TolvanInit, PostBodiesDecode)
{
    InitCase limited{"", "POST", "3", "", "a=1&b=2", ""};
    CCgiRequest req(RunInit(limited));
    EXPECT_EQ(req.params, (std::map<std::string, std::string>{{"a", "1"}}));

    // The last piece of a body ending in a line feed is dropped.
    InitCase lf{"", "POST", "8", "", "a=1&b=2\n", ""};
    CCgiRequest req2(RunInit(lf));
    EXPECT_EQ(req2.params, (std::map<std::string, std::string>{{"a", "1"}}));
}

TEST(TolvanInit, ClosedStandardInputGivesEmptyText)
{
    ScopedEnv method("REQUEST_METHOD", std::string("POST"));
    ScopedEnv length("CONTENT_LENGTH", std::string("10"));
    EXPECT_EQ(tolvan_test::WithStdin(nullptr, [] { return "[" + Init() + "]"; }), "[]");
}

}  // namespace
