#!/usr/bin/env python3
"""The tests of a ctest run that did not run, read from its JUnit file
(ctest --output-junit <file>):

  scripts/skipped-tests.py <junit file>

Prints "<test>: <reason>" for each of them and exits 1 if any is not a
platform skip or if the file holds no test at all (0 otherwise, 2 if the file
cannot be read). A platform skip is a test that the build or the platform
forbids; the reason it prints starts with "[platform] " (KORDAL_PLATFORM_SKIP()
of tests/support/PlatformSkip.h, served.skip(..., platform=True) of
tests/served/served.py). Any other skip (a missing program, tool or root), a
skip without a reason, a disabled test or a test not run for a failed fixture
fails. ctest keeps a skipped test's output up to its limit for failed tests
(--test-output-size-failed); a reason cut off counts as none.
"""

import re
import sys
import xml.etree.ElementTree as ET

PLATFORM_MARKER = "[platform] "

# GoogleTest prints "<file>:<line>: Skipped", the message lines, then
# "[  SKIPPED ] <test>"; the served tests print "SKIPPED: <reason>" and exit 77.
GTEST_SKIPPED = re.compile(r".*:\d+: Skipped$")
GTEST_END = "[  SKIPPED ]"
PLAIN = "SKIPPED: "


def printed_reason(output):
    """The reason a skipped test printed, or None."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if GTEST_SKIPPED.match(line):
            message = []
            for text in lines[i + 1:]:
                if text.startswith(GTEST_END):
                    break
                if text.strip():
                    message.append(text.strip())
            return " ".join(message)
        if line.startswith(PLAIN):
            return line[len(PLAIN):].strip()
    return None


def read_cases(junit):
    """The test cases of a JUnit file."""
    return list(ET.parse(junit).getroot().iter("testcase"))


def not_run(cases):
    """(test, reason, platform) for each of the cases that did not run."""
    found = []
    for case in cases:
        status = case.get("status")
        if status not in ("notrun", "disabled"):
            continue
        name = case.get("name")
        if status == "disabled":
            found.append((name, "disabled", False))
            continue
        reason = printed_reason(case.findtext("system-out") or "")
        if not reason:
            skipped = case.find("skipped")
            why = skipped.get("message") if skipped is not None else ""
            found.append((name, "not run, no reason printed (%s)" % (why or "ctest gives none"), False))
            continue
        found.append((name, reason, reason.startswith(PLATFORM_MARKER)))
    return sorted(found)


def main(argv):
    if len(argv) != 2:
        print("usage: %s <junit file>" % argv[0], file=sys.stderr)
        return 2
    try:
        cases = read_cases(argv[1])
    except (OSError, ET.ParseError) as e:
        print("skipped-tests: %s: %s" % (argv[1], e), file=sys.stderr)
        return 2
    if not cases:
        print("skipped-tests: %s holds no test: ctest found none to run" % argv[1], file=sys.stderr)
        return 1
    found = not_run(cases)
    for name, reason, _platform in found:
        print("%s: %s" % (name, reason))
    refused = [name for name, _reason, platform in found if not platform]
    if refused:
        print("skipped-tests: %d test(s) did not run, not for the platform: %s"
              % (len(refused), ", ".join(refused)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
