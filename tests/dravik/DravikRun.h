#pragma once
// Runs dravik in the sandbox, with a stand-in that only records that it ran
// bound over every reboot the sandbox could find.
#include "Sandbox.h"

#include <map>
#include <string>
#include <vector>

namespace dravik_test {

using Files = std::map<std::string, std::string>;  // sandbox path -> raw bytes

inline const std::string kPrgOn = "/plx/etc/prg_on";
inline const std::string kPrgOnce = "/plx/etc/prg_once";
inline const std::string kPrgCur = "/tmp/prg_cur";
inline const std::string kRebootLog = "/tmp/reboot.log";
// A bystander in /plx/etc that dravik must leave alone; it also makes the
// directory exist.
inline const std::string kOther = "/plx/etc/hostname";

struct DravikRun {
    std::vector<std::string> args;
    Files files;
    std::map<std::string, std::string> binds;  // more binds, sandbox path -> host path
    int timeoutMs = 20000;
};

// A controller state: the bystander plus the given files.
Files State(Files files);

// Runs dravik. Nothing runs (and the test fails) unless reboot inside the
// sandbox has been shown to resolve to the stand-in everywhere.
kordal_test::CgiResult RunDravik(const DravikRun& run);
kordal_test::CgiResult RunDravik(std::vector<std::string> args, Files files);

// Every file under /plx and /tmp after a run, except the reboot log.
Files FilesAfter(const kordal_test::CgiResult& result);

// How many times reboot ran.
int Reboots(const kordal_test::CgiResult& result);

// What a reboot keeps of a run: the files under /plx (/tmp is emptied).
Files AcrossReboot(const kordal_test::CgiResult& result);

// The binds that put the stand-in over reboot.
std::map<std::string, std::string> RebootStubBinds();

// Shows, once per test program, that every reboot reachable in the sandbox
// is the stand-in; the report lists what was found.
::testing::AssertionResult RebootIsStubbed();

}  // namespace dravik_test
