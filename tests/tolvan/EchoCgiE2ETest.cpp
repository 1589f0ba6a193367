// The echo CGI on libTolvan run in the sandbox as the web server runs it.
#include <gtest/gtest.h>

#include <string>

#include "CTolvan.h"
#include "Sandbox.h"

namespace {

std::string Frame()
{
    CTolvan frame(KORDAL_DOCTYPE, "", "");
    return frame.output.str();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// Runs the echo CGI and checks that it ended normally with exactly one frame
// in front of its parameter lines, which it returns.
std::string EchoedParams(kordal_test::CgiRun run)
{
    run.cgi = ECHO_CGI;
    kordal_test::CgiResult r = kordal_test::RunCgi(run);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.out, "pragma: no-cache\n"), 1u);
    const std::string frame = Frame();
    if (r.out.compare(0, frame.size(), frame) != 0) {
        ADD_FAILURE() << "response does not start with the frame";
        return std::string();
    }
    return r.out.substr(frame.size());
}

TEST(TolvanEchoCgi, Get)
{
    kordal_test::CgiRun run;
    run.query = "b=%41+&a=1&a=2&junk&c=x%3Dy";
    EXPECT_EQ(EchoedParams(run), "a=1\nb=A+\nc=x=y\n");
}

TEST(TolvanEchoCgi, UnsetVariables)
{
    kordal_test::CgiRun run;
    run.method = "";
    run.env["QUERY_STRING"] = kordal_test::kUnset;
    EXPECT_EQ(EchoedParams(run), "");
}

TEST(TolvanEchoCgi, Post)
{
    struct Case {
        const char* what;
        std::string contentLength;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"whole body", "7", "a=1&b=2", "a=1\nb=2\n"},
        {"limited by length", "3", "a=1&b=2", "a=1\n"},
        {"ends in line feed", "8", "a=1&b=2\n", "a=1\n"},
        {"short body", "1000", "a=1", "a=1\n"},
        {"negative length", "-5", "a=1", ""},
        {"length past 32 bits", "4294967299", "a=1&b=2", "a=1\nb=2\n"},
        {"length far above the body", "2000000", "a=1&b=2", "a=1\nb=2\n"},
        {"length not a number", "x", "a=1", ""},
        {"NUL in body", "7", std::string("a=1\0b=2", 7), "a=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kordal_test::CgiRun run;
        run.method = "POST";
        run.query = "q=ignored";
        run.body = c.body;
        run.env["CONTENT_LENGTH"] = c.contentLength;
        EXPECT_EQ(EchoedParams(run), c.expected);
    }
}

TEST(TolvanEchoCgi, MegabyteRequests)
{
    // A megabyte body: many pieces and one long value.
    std::string body;
    for (int i = 0; body.size() < (1u << 20) - 100; ++i) body += "k" + std::to_string(i % 100) + "=1&";
    body += "v=" + std::string((1u << 20) - body.size() - 2, 'x');
    ASSERT_EQ(body.size(), 1u << 20);
    kordal_test::CgiRun post;
    post.method = "POST";
    post.body = body;
    const std::string params = EchoedParams(post);
    EXPECT_EQ(Count(params, "\n"), 101u);
    EXPECT_NE(params.find("\nv=xxxx"), std::string::npos);

    // The largest query string the kernel passes in one variable.
    kordal_test::CgiRun get;
    get.query = "a=" + std::string(120 * 1024, '%');
    EXPECT_EQ(EchoedParams(get), "a=\n");
}

}  // namespace
