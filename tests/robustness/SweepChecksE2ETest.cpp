// The sweep's checks see each fault they look for: a weak page, one fault
// per request, run through the sandbox like the installed CGIs.
#include <gtest/gtest.h>

#include "Configurations.h"
#include "SweepChecks.h"

using namespace robustness;

namespace {

// Each case sends one fault query to the weak CGI with the realistic configuration staged. It
// expects some line of Faults to contain the case's text. The plain query expects no faults at
// all, which shows that a sound page passes.
TEST(SweepChecks, SeeEveryFaultOfAWeakPage)
{
    const Program weak = {ROBUSTNESS_WEAK_CGI, true, false, false, false};
    const struct {
        const char* query;
        Change change;
        // An empty text means the whole list must be empty, not merely lacking some line.
        const char* fault;  // "" for none
    } cases[] = {
        {"", Change::Adds, ""},
        {"fault=reflect&value=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E", Change::None, "injected markup"},
        {"fault=reflect&value=x%22%20onmouseover%3D%22alert(3)", Change::None, "attribute onmouseover"},
        {"fault=read&value=%2Ftmp%2Fevil.ini", Change::None, "text of a file outside the configuration"},
        {"fault=read&value=%2Fetc%2Fpasswd", Change::None, "text of a file outside the configuration"},
        {"fault=crash", Change::None, "killed by signal 6"},
        {"fault=hang", Change::None, "did not end within"},
        {"fault=status", Change::None, "exit status 3"},
        {"fault=noheader", Change::None, "lacks the page's HTTP header"},
        {"fault=write", Change::None, "wrote /tmp/left-behind"},
        {"fault=link", Change::None, "made the link /tmp/evil-link"},
        {"fault=append&value=x", Change::None, "changed on a page that only reads"},
        {"fault=drop&value=%5BModules%5D", Change::Adds, "section [Modules] is lost"},
        {"fault=drop&value=%5BOptions%20USO1%20Channel3%5D", Change::Adds, "section [Options USO1 Channel3] is lost"},
        {"fault=drop&value=%5BAttach%20USO2%20Channel1%5D", Change::Renumbers, "is none of the original channels"},
        {"fault=append&value=INJECTEDLINE%3D1", Change::Adds, "an injected line became the key INJECTEDLINE"},
        {"fault=append&value=com%3D1%0D%5BModules%5D", Change::Adds, "a carriage return reached the file"},
        {"fault=append&value=%5BOptions%20USO3%20Channel1%5D%0Aaddress%3D3", Change::Renumbers,
         "belongs to no kept channel"},
        {"fault=append&value=%5BChannel1%20udp%5D%0AIP_port_local%3D1", Change::Moves, "channel numbers changed"},
    };
    for (const auto& c : cases) {
        Request request{c.query, "", {}, c.change};
        request.run.cgi = weak.cgi;
        request.run.query = c.query;
        request.run.rawFiles = Realistic().files;
        request.run.devices = Realistic().devices;
        // The hang case gets 1000 ms so that its timeout shows quickly. Every other case gets
        // 20000 ms, so a slow sandbox does not turn it into a timeout fault.
        request.run.timeoutMs = std::string(c.query) == "fault=hang" ? 1000 : 20000;
        const std::vector<std::string> faults = Faults(weak, request, kordal_test::RunCgi(request.run));
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        // The expected text is matched as a substring of all the lines joined together. A case
        // passes when any one line matches, and extra lines are checked only in the cases that
        // expect none.
        if (*c.fault == '\0')
            EXPECT_TRUE(faults.empty()) << c.query << ":\n" << all;
        else
            EXPECT_NE(std::string::npos, all.find(c.fault)) << c.query << " should show \"" << c.fault << "\":\n"
                                                            << all;
    }
}

// The checks of a program in its own frame (csd.cgi): a save's status line
// against what it did to vkrconf.ini, a request to be answered with nothing;
// and the changes of the general options and of devices to kordal.ini.
TEST(SweepChecks, SeeTheFaultsOfSavesAndOfTheirOwnFrame)
{
    const Program weak = {ROBUSTNESS_WEAK_CGI, true, false, false, false};
    // This differs from weak only by a sixth value. The save cases below, which can only be
    // reported by the csd.cgi save check, show that this value turns on the own-frame checks of
    // Faults.
    const Program ownFrame = {ROBUSTNESS_WEAK_CGI, true, false, false, false, true};
    const struct {
        const Program* program;
        const char* query;
        Change change;
        bool silent;
        const char* fault;  // "" for none
    } cases[] = {
        {&ownFrame, "fault=refused", Change::CsdSection, false, ""},
        {&ownFrame, "fault=refused&value=%5BttyS2_add%5D%0Atty%3Dx", Change::CsdSection, false,
         "a save answered as refused changed vkrconf.ini"},
        {&ownFrame, "", Change::CsdSection, false, "a save answered as stored left vkrconf.ini as it was"},
        {&ownFrame, "fault=appendcsd&value=%5BttyS9_add%5D%0Atty%3Dx%0Astring%3Dx", Change::CsdSection, false, ""},
        {&ownFrame, "fault=appendcsd&value=%5BttyS9_add%5D%0Aapn%3Dx", Change::CsdSection, false,
         "a section appeared beside the channel's"},
        {&ownFrame, "fault=appendcsd&value=other%3D1", Change::CsdSection, false, "changed beyond one channel"},
        {&ownFrame, "fault=appendcsd&value=%5BttyS9_add%5D%0Atty%3Dx", Change::CsdSection, false,
         "stored without its string"},
        {&ownFrame, "fault=append&value=x%3D1", Change::CsdSection, false, "kordal.ini changed on a csd.cgi save"},
        {&ownFrame, "fault=noheader", Change::None, true, ""},
        {&ownFrame, "", Change::None, true, "answered a request it should answer with nothing"},
        {&ownFrame, "fault=refused", Change::None, false, "lacks the page's HTTP header"},
        {&weak, "fault=drop&value=%5BModules%5D", Change::Options, false,
         "section [Modules] changed beyond the options"},
        {&weak, "fault=drop&value=%5BModules%5D", Change::Devices, false, "section [Modules] is lost"},
        {&weak, "fault=drop&value=%5BOptions%20USO1%20Channel3%5D", Change::Devices, false, ""},
        {&weak, "fault=append&value=%5BModules2%5D%0Ax%3D1", Change::Devices, false, "no device's: [Modules2]"},
        {&weak, "fault=refusedini", Change::Devices, false, ""},
        {&weak, "fault=refusedini&value=x%3D1", Change::Devices, false,
         "a change answered as refused changed kordal.ini"},
    };
    // Every case runs the same weak binary; only the Program given to Faults and the request's
    // change and silent flag differ. So the same output can pass under one set of flags and fail
    // under another, as the two cases that drop [Modules] show.
    for (const auto& c : cases) {
        // No timeout is set here, so these runs use the default timeout of CgiRun.
        Request request{c.query, "", {}, c.change, c.silent};
        request.run.cgi = ROBUSTNESS_WEAK_CGI;
        request.run.query = c.query;
        request.run.rawFiles = Realistic().files;
        request.run.devices = Realistic().devices;
        const std::vector<std::string> faults = Faults(*c.program, request, kordal_test::RunCgi(request.run));
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        if (*c.fault == '\0')
            EXPECT_TRUE(faults.empty()) << c.query << ":\n" << all;
        else
            EXPECT_NE(std::string::npos, all.find(c.fault)) << c.query << " should show \"" << c.fault << "\":\n"
                                                            << all;
    }
}

}  // namespace
