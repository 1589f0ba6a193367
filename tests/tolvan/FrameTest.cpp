// The page frame: its bytes, and Build printing without emptying the buffer.
#include <gtest/gtest.h>

#include "CTolvan.h"
#include "TestIo.h"

using tolvan_test::CaptureStdout;
using tolvan_test::ReadGolden;

namespace {

const std::string kBindHead = "<script type='text/javascript' src='./bind.js'></script>\n";

TEST(TolvanFrame, WholeFrameMatchesGolden)
{
    CTolvan page(KORDAL_DOCTYPE, "", kBindHead);
    EXPECT_EQ(page.output.str(), ReadGolden("frame_bind.html"));

    CTolvan plain;
    EXPECT_EQ(plain.output.str(), ReadGolden("frame_default.html"));
    EXPECT_EQ(plain.request, nullptr);
}

TEST(TolvanFrame, BlocksHaveTheirSizesAndOrder)
{
    const std::string doctype = "<!DOCTYPE test>";
    CTolvan page(doctype, "", "EXTRA\n");
    const std::string out = page.output.str();

    EXPECT_EQ(out.find('\r'), std::string::npos);
    // The header block ends at the first empty line: 172 bytes, two line feeds.
    const size_t headerEnd = out.find("\n\n");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_EQ(headerEnd + 2, 172u);
    // The document-type line follows unchanged, without a line feed.
    EXPECT_EQ(out.compare(172, doctype.size(), doctype), 0);
    const size_t headStart = 172 + doctype.size();
    EXPECT_EQ(out.compare(headStart, 12, "<HTML><head>"), 0);
    // Head block, 288 bytes, then the extra head text, then the tail.
    const size_t extra = out.find("EXTRA\n");
    ASSERT_NE(extra, std::string::npos);
    EXPECT_EQ(extra - headStart, 288u);
    EXPECT_EQ(out.compare(extra + 6, 8, "<meta ht"), 0);
    EXPECT_EQ(out.substr(out.size() - 8), "</head>\n");
}

TEST(TolvanFrame, EmptyExtraHeadPutsTailRightAfterHeadBlock)
{
    CTolvan withBind(KORDAL_DOCTYPE, "", kBindHead);
    CTolvan empty(KORDAL_DOCTYPE, "", "");
    std::string expected = withBind.output.str();
    expected.erase(expected.find(kBindHead), kBindHead.size());
    EXPECT_EQ(empty.output.str(), expected);
}

TEST(TolvanFrame, DoctypeNamesTheStrictDtd)
{
    EXPECT_STREQ(KORDAL_DOCTYPE,
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"www.w3.org/TR/html4/strict.dtd\">");
}

TEST(TolvanFrame, BuildPrintsOutputAndKeepsIt)
{
    CTolvan page(KORDAL_DOCTYPE, "a=1", "");
    const std::string frame = page.output.str();
    const std::string printed = CaptureStdout([&] {
        page.Build();
        page.Build();
    });
    EXPECT_EQ(printed, frame + frame);
    EXPECT_EQ(page.output.str(), frame);
}

TEST(TolvanFrame, ConstructorDecodesTheRequest)
{
    CTolvan* page = new CTolvan(KORDAL_DOCTYPE, "com=2&SectionName=Channel%31", "");
    ASSERT_NE(page->request, nullptr);
    EXPECT_EQ(page->request->params["com"], "2");
    EXPECT_EQ(page->request->params["SectionName"], "Channel1");
    delete page;  // the request goes with it (leak checks see it)
}

// A page class as the CGIs write them: Build prints the frame, then the body.
class CBodyPage : public CTolvan {
public:
    using CTolvan::CTolvan;
    void Build() override
    {
        CTolvan::Build();
        std::printf("<body>%s</body>", request->params["n"].c_str());
    }
};

TEST(TolvanFrame, FirstPageDeletedUnprintedGivesOneFrame)
{
    const std::string printed = CaptureStdout([] {
        CTolvan* first = new CTolvan(KORDAL_DOCTYPE, "n=x", "");
        delete first;
        CTolvan* page = new CBodyPage(KORDAL_DOCTYPE, "n=x", "");
        page->Build();
        delete page;
    });
    CTolvan frame(KORDAL_DOCTYPE, "", "");
    EXPECT_EQ(printed, frame.output.str() + "<body>x</body>");
}

}  // namespace
