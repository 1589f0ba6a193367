"""scripts/skipped-tests.py on ctest results made to hold each kind of test
that did not run: only platform skips let a pass through, and a run without
a test fails.

  skipped_tests_test.py <work dir>
"""

import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "skipped-tests.py")
RESULTS = os.path.join(HERE, "fixtures", "ctest-results.xml")

PLATFORM = {
    "PageHeap.ThreadsShareItSafely": "[platform] qemu-arm's user-mode emulation crashes on starting a thread "
                                     "here (even a bare std::thread)",
    "served_crawl": "[platform] the served tests run the host's lighttpd, which cannot start cross-built CGIs",
}
REFUSED = {
    "CsdApplyScript.EncodesTheSection": "node is not installed: the dialog script cannot be run here",
    "served_browser": "Debian's chromium is not installed (scripts/install-deps.sh installs it)",
    "ConsoleKeyPressed.AtMostFiftyKeys": "not run, no reason printed (SKIP_REGULAR_EXPRESSION_MATCHED)",
    "UniqueE2E.OneWriterAtATime": "not run, no reason printed (Fixture dependency failed)",
    "DravikStart.OldLayout": "disabled",
}
RAN = ["stage_install", "PelmarSave.KilledSaveNeverLeavesATornFile"]
WORK = None


def run(path):
    return subprocess.run([sys.executable, SCRIPT, path], capture_output=True, text=True)


def lines(listed):
    return ["%s: %s" % (name, listed[name]) for name in sorted(listed)]


class SkippedTestsTest(unittest.TestCase):
    def with_tests(self, names):
        """Path of the fixture's results cut to the named tests."""
        tree = ET.parse(RESULTS)
        suite = tree.getroot()
        for case in list(suite):
            if case.get("name") not in names:
                suite.remove(case)
        path = os.path.join(WORK, "ctest-results.xml")
        tree.write(path, encoding="UTF-8", xml_declaration=True)
        return path

    def test_every_skip_is_listed_and_only_platform_skips_pass(self):
        r = run(RESULTS)
        self.assertEqual(1, r.returncode, r.stderr)
        self.assertEqual(lines({**PLATFORM, **REFUSED}), r.stdout.splitlines())
        for name in REFUSED:
            self.assertIn(name, r.stderr)
        for name in list(PLATFORM) + RAN:
            self.assertNotIn(name, r.stderr)

    def test_platform_skips_beside_passed_and_failed_tests_pass(self):
        r = run(self.with_tests(list(PLATFORM) + RAN))
        self.assertEqual(0, r.returncode, r.stderr)
        self.assertEqual(lines(PLATFORM), r.stdout.splitlines())

    def test_each_other_skip_fails_alone(self):
        for name in REFUSED:
            with self.subTest(name):
                r = run(self.with_tests(list(PLATFORM) + RAN + [name]))
                self.assertEqual(1, r.returncode, r.stdout)
                self.assertEqual(lines({**PLATFORM, name: REFUSED[name]}), r.stdout.splitlines())
                self.assertIn(name, r.stderr)

    def test_no_skip_lists_nothing(self):
        r = run(self.with_tests(RAN))
        self.assertEqual((0, ""), (r.returncode, r.stdout))

    def test_results_without_a_test_fail(self):
        # ctest writes such a file when it finds no test in its directory.
        r = run(self.with_tests([]))
        self.assertEqual((1, ""), (r.returncode, r.stdout))
        self.assertEqual(1, len(r.stderr.splitlines()), r.stderr)
        self.assertIn("holds no test", r.stderr)

    def test_unreadable_results_fail(self):
        self.assertEqual(2, run(os.path.join(HERE, "fixtures", "no-such-file.xml")).returncode)
        self.assertEqual(2, run(__file__).returncode)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: %s <work dir>" % sys.argv[0], file=sys.stderr)
        sys.exit(2)
    WORK = sys.argv.pop()
    os.makedirs(WORK, exist_ok=True)
    unittest.main()
