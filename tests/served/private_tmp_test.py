"""The browser's private /tmp (browser.PRIVATE_TMP) keeps its work directory
reachable when that lies below /tmp, as it does in a build tree there: the
browser writes into the work directory, and nothing else it puts in /tmp
stays. Runs in a mount namespace of its own with a fresh tmpfs at /tmp, so
the host's /tmp is not touched.

  private_tmp_test.py
"""

import os
import subprocess
import sys

import browser
import served

WORK = "/tmp/tree/served_browser"


def main():
    if os.geteuid() != 0:
        served.skip("needs root: the browser's /tmp is a mount of its own")
    browser_run = browser.PRIVATE_TMP + [WORK, "/bin/sh", "-c",
                                         'echo kept > "$0/file" && echo dropped > /tmp/other', WORK]
    host = ["/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
            'mount -t tmpfs tmpfs /tmp && mkdir -p "$0" && "$@" && '
            'cat "$0/file" && ! test -e /tmp/other', WORK] + browser_run
    r = subprocess.run(host, capture_output=True, text=True, timeout=served.scaled(60))
    if r.returncode != 0 or r.stdout != "kept\n":
        print("FAILED: a work directory below /tmp: exit %d, out %r, err %r" % (r.returncode, r.stdout, r.stderr))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
