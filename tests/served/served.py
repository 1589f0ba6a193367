"""The module served as a user has it: the installed module behind lighttpd
on 127.0.0.1, started by scripts/serve-module.sh (the run command's server
set-up) in the sandbox runner's private mount namespace, with a demo-like
configuration mounted at /plx.

Used by the served tests (crawl, actions, browser) and the served-pages
benchmark. Python 3 with Debian's python3-html5lib.
"""

import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import urllib.parse

import html5lib

SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEMO_DIR = os.path.join(SOURCE_DIR, "demo")
SERVE_SCRIPT = os.path.join(SOURCE_DIR, "scripts", "serve-module.sh")

# Exit status that ctest reads as "skipped" (SKIP_RETURN_CODE).
SKIP = 77
# Starts the reason of a skip that the build or platform forbids; the test
# command fails on any other skip (scripts/skipped-tests.py).
PLATFORM_MARKER = "[platform] "


def timeout_scale():
    """The whole factor in KORDAL_TIMEOUT_SCALE by which slow builds
    (sanitizers, emulation) stretch every time limit of the tests, as the
    C++ tests read it: anything but 1 to 100 counts as 1."""
    m = re.match(r"\s*[+-]?\d+", os.environ.get("KORDAL_TIMEOUT_SCALE", "1"))
    scale = int(m.group()) if m else 1
    return scale if 1 <= scale <= 100 else 1


def scaled(seconds):
    """A time limit of a healthy run on a quiet machine of the normal build,
    stretched for this build."""
    return seconds * timeout_scale()


# Both only guard a hang: far above a healthy answer on a busy machine.
REQUEST_TIMEOUT = scaled(60)  # seconds per request
START_TIMEOUT = scaled(60)    # seconds for the server to answer


def skip(reason, platform=False):
    print("SKIPPED: " + (PLATFORM_MARKER if platform else "") + reason)
    sys.exit(SKIP)


def cp866(text):
    return text.encode("cp866")


def write_tree(src_dir, dst_dir):
    """Copies a UTF-8 configuration tree, writing *.ini in CP866 (as the run
    command does with iconv)."""
    for base, _dirs, files in os.walk(src_dir):
        rel = os.path.relpath(base, src_dir)
        os.makedirs(os.path.join(dst_dir, rel), exist_ok=True)
        for name in files:
            src = os.path.join(base, name)
            dst = os.path.join(dst_dir, rel, name)
            if name.endswith(".ini"):
                with open(src, encoding="utf-8") as f:
                    data = f.read()
                with open(dst, "wb") as f:
                    f.write(cp866(data))
            else:
                shutil.copyfile(src, dst)


def demo_plx(dst_plx):
    """The run command's demo configuration (demo/plx) in CP866."""
    if os.path.exists(dst_plx):
        shutil.rmtree(dst_plx)
    write_tree(os.path.join(DEMO_DIR, "plx"), dst_plx)


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
    finally:
        s.close()


class Response:
    def __init__(self, status, headers, body, elapsed):
        self.status = status
        self.headers = headers          # list of (name, value)
        self.body = body                # raw bytes
        self.elapsed = elapsed          # seconds

    def header(self, name):
        name = name.lower()
        values = [v for k, v in self.headers if k.lower() == name]
        return values

    @property
    def text(self):
        return self.body.decode("utf-8", errors="replace")


class Server:
    """lighttpd serving <stage> with <plx> at /plx, on a free loopback port."""

    def __init__(self, runner, stage, work_dir, plx=None):
        self.runner = os.path.realpath(runner)
        self.stage = os.path.realpath(stage)
        self.work = os.path.realpath(work_dir)
        self.plx = os.path.realpath(plx) if plx else os.path.join(self.work, "plx")
        self.state = os.path.join(self.work, "server")
        self.proc = None
        self.port = None
        self.requests = 0

    # -- life cycle
    def start(self):
        if os.geteuid() != 0:
            skip("the server runs in a private mount namespace: needs root")
        if not os.access("/usr/sbin/lighttpd", os.X_OK):
            skip("lighttpd is not installed (scripts/install-deps.sh installs it)")
        os.makedirs(self.state, exist_ok=True)
        last = ""
        for _attempt in range(5):
            self.port = free_port()
            for name in ("error.log", "runner.report"):
                if os.path.exists(os.path.join(self.state, "log", name)):
                    os.remove(os.path.join(self.state, "log", name))
            out = open(os.path.join(self.state, "serve.out"), "wb")
            self.proc = subprocess.Popen(
                [SERVE_SCRIPT, self.runner, self.stage, self.plx, self.state, str(self.port)],
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, env=self.env())
            out.close()
            deadline = time.monotonic() + START_TIMEOUT
            while time.monotonic() < deadline:
                if self.proc.poll() is not None:
                    break
                # Ours is listening once its log says so (a port taken by
                # another server in between makes ours exit instead).
                if self.started():
                    try:
                        with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                            return self
                    except OSError:
                        pass
                time.sleep(0.05)
            last = self.log()
            self.stop()
        raise RuntimeError("the server did not start:\n" + last)

    @staticmethod
    def env():
        """The server's environment. As in the sandboxed end-to-end runs, a
        sanitized CGI's leak report at exit is not a fault (the CGIs leave what
        main holds to the process's exit)."""
        env = dict(os.environ)
        asan = env.get("ASAN_OPTIONS", "")
        env["ASAN_OPTIONS"] = asan + (":" if asan else "") + "detect_leaks=0"
        return env

    def stop(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    def started(self):
        try:
            with open(os.path.join(self.state, "log", "error.log"), errors="replace") as f:
                return "server started" in f.read()
        except OSError:
            return False

    def log(self):
        text = ""
        for name in ("serve.out", "log/error.log", "log/runner.report"):
            path = os.path.join(self.state, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text += "--- %s\n%s" % (name, f.read()[-4000:])
        return text

    # -- requests
    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def request(self, method, path, body=None, headers=None):
        """One request; path is the URL path with its query."""
        self.requests += 1
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=REQUEST_TIMEOUT)
        hdrs = {"Connection": "close"}
        if headers:
            hdrs.update(headers)
        if body is not None and "Content-Type" not in hdrs:
            hdrs["Content-Type"] = "application/x-www-form-urlencoded"
        start = time.monotonic()
        try:
            conn.request(method, path, body=body, headers=hdrs)
            resp = conn.getresponse()
            data = resp.read()
            return Response(resp.status, resp.getheaders(), data, time.monotonic() - start)
        finally:
            conn.close()

    def get(self, path, params=None):
        if params:
            path += ("&" if "?" in path else "?") + encode(params)
        return self.request("GET", path)

    def post(self, path, params):
        return self.request("POST", path, body=encode(params))

    # -- the configuration
    def ini_path(self, name="kordal.ini"):
        return os.path.join(self.plx, "settings", name)

    def ini_bytes(self, name="kordal.ini"):
        with open(self.ini_path(name), "rb") as f:
            return f.read()

    def ini_text(self, name="kordal.ini"):
        return self.ini_bytes(name).decode("cp866")


def encode(params):
    """Form encoding as the browser scripts send it: UTF-8, percent-encoded."""
    if isinstance(params, dict):
        params = list(params.items())
    return urllib.parse.urlencode(params, encoding="utf-8")


def parse_html(body):
    """Parses a body with the strict HTML5 parser; returns (document, errors)."""
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), strict=False,
                                 namespaceHTMLElements=False)
    doc = parser.parse(body, transport_encoding="utf-8")
    return doc, parser.errors


def ini_sections(text):
    """A plain reading of an INI text: {section: {key: value}} (order kept)."""
    sections = {}
    cur = None
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("[") and s.endswith("]"):
            cur = sections.setdefault(s[1:-1], {})
        elif cur is not None and "=" in s and not s.startswith(";"):
            k, v = s.split("=", 1)
            cur[k] = v
    return sections


def read_long(text):
    """A number as the pages read it (leading digits; 0 without)."""
    m = re.match(r"\s*[-+]?\d+", text)
    return int(m.group(0)) if m else 0


def args(argv):
    """Command line of a served test: <sandbox runner> <stage> <work dir>."""
    if len(argv) != 4:
        print("usage: %s <sandbox runner> <stage> <work dir>" % argv[0], file=sys.stderr)
        sys.exit(2)
    if os.environ.get("KORDAL_SANDBOX_EMULATOR") or os.environ.get("KORDAL_SERVED_CROSS"):
        skip("the served tests run the host's lighttpd, which starts the CGIs itself and cannot start "
             "cross-built ones; they run in the host and sanitizer builds", platform=True)
    return argv[1], argv[2], argv[3]


SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:")


def sanitizer_reports(server):
    """Sanitizer reports the CGIs wrote to their standard error (lighttpd's
    standard error, kept in serve.out, or its error log)."""
    found = []
    for name in ("serve.out", "log/error.log"):
        path = os.path.join(server.state, name)
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                found += [name + ": " + line.rstrip() for line in f if SANITIZER_REPORT.search(line)]
    return found
