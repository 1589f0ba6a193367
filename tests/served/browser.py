"""Headless Chromium (Debian's chromium) driven through the DevTools protocol
(python3-websocket). Only loopback: every host name but 127.0.0.1 resolves to
nothing, and the background services are off."""

import base64
import http.client
import json
import os
import shutil
import subprocess
import time

import websocket

import served

CHROMIUM = "/usr/bin/chromium"

# Seconds for the browser to start, to answer a call or to load a page: these
# only guard a hang, so they stand far above a healthy answer on a busy machine.
TIMEOUT = served.scaled(60)

FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", "--remote-allow-origins=*",
    "--window-size=1024,768", "--lang=ru-RU",
    # Its shared-memory files go to its private /tmp.
    "--disable-dev-shm-usage", "--disable-crash-reporter",
]


# The browser's own /tmp: a tmpfs in a private mount namespace, mounted first
# on an empty directory of the work directory ($1) and then moved onto /tmp.
# When the work directory lies below /tmp (a build tree there), it is bound
# into the tmpfs at its own path before the move, so the browser still finds it.
PRIVATE_TMP_SCRIPT = r'''work=$(cd "$1" && pwd -P) || exit 1
shift
new=$work/private-tmp
mkdir -p "$new" && mount -t tmpfs -o size=256m,mode=1777 tmpfs "$new" || exit 1
case $work in
/tmp/*) { mkdir -p "$new${work#/tmp}" && mount --bind "$work" "$new${work#/tmp}"; } || exit 1 ;;
esac
mount --move "$new" /tmp && exec "$@"'''
PRIVATE_TMP = ["/usr/bin/unshare", "--mount", "--propagation", "private", "--",
               "/bin/sh", "-c", PRIVATE_TMP_SCRIPT, "private-tmp"]


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, work_dir):
        self.work = work_dir
        self.profile = os.path.join(work_dir, "chromium-profile")
        self.proc = None
        self.ws = None
        self.next_id = 0
        self.events = []

    def start(self, timeout=TIMEOUT):
        if os.path.exists(self.profile):
            shutil.rmtree(self.profile)
        os.makedirs(self.profile)
        # Nothing of the browser lands outside the build tree: home and caches
        # are below the work dir, and it runs in a private mount namespace with
        # a tmpfs of its own at /tmp (its sockets need a short path).
        home = os.path.join(self.work, "chromium-home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, TMPDIR="/tmp", XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local"))
        log = open(os.path.join(self.work, "chromium.log"), "wb")
        self.proc = subprocess.Popen(PRIVATE_TMP + [self.work, CHROMIUM] + FLAGS +
                                     ["--user-data-dir=" + self.profile,
                                      "--crash-dumps-dir=" + os.path.join(home, "crashes"), "about:blank"],
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                     env=env, start_new_session=True)
        log.close()
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        port = None
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise BrowserError("chromium exited with %d" % self.proc.returncode)
            try:
                with open(port_file) as f:
                    port = int(f.readline().strip())
                break
            except (OSError, ValueError):
                time.sleep(0.1)
        if port is None:
            raise BrowserError("chromium did not open its DevTools port")
        target = None
        while time.monotonic() < deadline and target is None:
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
            conn.request("GET", "/json/list")
            targets = json.loads(conn.getresponse().read())
            conn.close()
            pages = [t for t in targets if t.get("type") == "page"]
            if pages:
                target = pages[0]
            else:
                time.sleep(0.1)
        if target is None:
            raise BrowserError("chromium has no page")
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=timeout)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
        return self

    def stop(self):
        if self.ws is not None:
            try:
                self.ws.close()
            except Exception:
                pass
            self.ws = None
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # -- protocol
    def call(self, method, timeout=TIMEOUT, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.ws.settimeout(max(0.1, deadline - time.monotonic()))
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise BrowserError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)
        raise BrowserError("%s: no answer" % method)

    def wait_event(self, method, timeout=TIMEOUT):
        for i, ev in enumerate(self.events):
            if ev["method"] == method:
                return self.events.pop(i)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.ws.settimeout(max(0.1, deadline - time.monotonic()))
            msg = json.loads(self.ws.recv())
            if msg.get("method") == method:
                return msg
            if "method" in msg:
                self.events.append(msg)
        raise BrowserError("no %s" % method)

    # -- pages
    def open(self, url, timeout=TIMEOUT):
        """Loads a page; returns the events its loading raised."""
        self.events = []
        self.call("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired", timeout)
        # Let the page's own scripts run to the end.
        self.evaluate("new Promise(r => setTimeout(r, 50))", await_promise=True)
        return list(self.events)

    def evaluate(self, expression, await_promise=False):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise BrowserError("script failed: %s" % json.dumps(r["exceptionDetails"])[:500])
        return r["result"].get("value")

    def exceptions(self, events=None):
        evs = self.events if events is None else events
        return [e["params"]["exceptionDetails"] for e in evs if e["method"] == "Runtime.exceptionThrown"]

    def screenshot(self, path):
        r = self.call("Page.captureScreenshot", format="png", captureBeyondViewport=False)
        with open(path, "wb") as f:
            f.write(base64.b64decode(r["data"]))
        return path
