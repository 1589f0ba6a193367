"""Checks of one served page and the crawl that follows the links of the
pages from the tree."""

import os
import re
import time
import urllib.parse

import served

# The module's own programs live below these URL folders.
MODULE_ROOTS = ("/Kordal/", "/plugins/")

# Pages linked but not built yet: reported, tolerated. One URL path a line in
# not_built.txt beside this file ("#" starts a comment).
HERE = os.path.dirname(os.path.abspath(__file__))


def _read_not_built():
    paths = set()
    with open(os.path.join(HERE, "not_built.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                paths.add(line)
    return paths


NOT_BUILT = _read_not_built()

# The kinds of page the tree links on the demo configuration.
PAGE_KINDS_FROM_TREE = ("Kordal/Quorvel/Quorvel.cgi", "Kordal/chanel/serials.cgi", "Kordal/chanel/eth.cgi",
                        "Kordal/chanel/chanel.cgi", "Kordal/driver/Driver.cgi", "Kordal/USO/USO.cgi",
                        "Kordal/Attach/Attach.cgi", "Kordal/Trend/Trend.cgi")

# Programs that change the configuration: their links are checked to exist,
# never followed by the crawl (the action tests drive them).
ACTION_PAGES = {"/Kordal/chanel/bind.cgi", "/Kordal/USO/addUSO.cgi", "/Kordal/USO/removeUSO.cgi",
                "/Kordal/Trend/editTags.cgi", "/Kordal/Attach/editTags.cgi"}
# Query modes that turn a reading page into an action.
ACTION_MODES = {"save", "savemulti", "del", "delmulti", "remove", "bind", "unbind", "changeport"}

# URLs of CGIs named in scripts and event handlers ('./chanel/chanel.cgi?...').
SCRIPT_URL = re.compile(r"""["']((?:\.{0,2}/)?[A-Za-z0-9_./-]*\.cgi)(?=[?"'])""")

# Scripts that run in a page of their own run in the document that loaded
# them, not in the CGI's: the CSD dialog is loaded into a page at the root.
SCRIPT_BASE = {"/plugins/csd.cgi": "/"}


def page_kind(path):
    return urllib.parse.urlsplit(path).path.lstrip("/")


def is_module_cgi(path):
    return path.endswith(".cgi") and path.startswith(MODULE_ROOTS)


def quote_url(url):
    """A link as a browser requests it: non-ASCII characters percent-encoded
    as UTF-8, the rest kept."""
    return urllib.parse.quote(url, safe="/?&=%:;,+$!*'()@#[]~-._")


def check_page(resp, label):
    """Checks one answer: status 200, one whole page, a body the HTML5 parser
    reads. Returns (document or None, list of failures)."""
    fails = []
    if resp.status != 200:
        fails.append("%s: status %d" % (label, resp.status))
    ctype = resp.header("Content-Type")
    if len(ctype) != 1 or not ctype[0].startswith("text/html"):
        fails.append("%s: Content-Type %r" % (label, ctype))
    body = resp.body
    # One frame: one header block (none leaked into the body) and one page.
    if re.search(rb"(?im)^(content-type|status|location):", body):
        fails.append("%s: a header line inside the body" % label)
    low = body.lower()
    if low.count(b"<html") > 1 or low.count(b"<!doctype") > 1:
        fails.append("%s: more than one page in the answer" % label)
    if low.count(b"</html>") > 1 or low.count(b"</body>") > 1:
        fails.append("%s: more than one page end in the answer" % label)
    if not body.strip():
        fails.append("%s: empty body" % label)
    try:
        body.decode("utf-8")
    except UnicodeDecodeError as e:
        fails.append("%s: body is not UTF-8 (%s)" % (label, e))
    try:
        doc, errors = served.parse_html(body)
    except Exception as e:  # the parser gave up
        fails.append("%s: the HTML5 parser failed: %s" % (label, e))
        return None, fails
    # Markup cut short or broken quoting leaves an attribute or a tag open at
    # the end of the input: the sign of an unescaped value.
    for _pos, code, _data in errors:
        if "eof" in code.lower() and code != "expected-closing-tag-but-got-eof":
            fails.append("%s: markup left open at the end (%s)" % (label, code))
            break
    if doc.find(".//body") is None:
        fails.append("%s: no body element" % label)
    return doc, fails


def links(doc, page_path):
    """The links of a page: (kind, absolute URL path with query) where kind is
    'follow' for a plain link or frame, 'form' for a form action and 'script'
    for a CGI named in a script or event handler."""
    out = []
    base = page_path
    for el in doc.iter():
        if not isinstance(el.tag, str):
            continue
        for attr in ("href", "src", "action"):
            v = el.get(attr)
            if v is None or v.startswith(("javascript:", "#", "mailto:")):
                continue
            kind = "form" if attr == "action" else "follow"
            out.append((kind, urllib.parse.urljoin(base, v.strip())))
        for name, v in el.attrib.items():
            if name.lower().startswith("on") or (name == "href" and v.startswith("javascript:")):
                for m in SCRIPT_URL.finditer(v):
                    out.append(("script", urllib.parse.urljoin(base, m.group(1))))
        if el.tag == "script" and el.text:
            script_base = SCRIPT_BASE.get(urllib.parse.urlsplit(page_path).path, base)
            for m in SCRIPT_URL.finditer(el.text):
                out.append(("script", urllib.parse.urljoin(script_base, m.group(1))))
    return out


class Crawler:
    def __init__(self, server, stage, max_requests=400, max_seconds=120):
        self.server = server
        self.stage = stage
        self.max_requests = max_requests
        self.deadline = time.monotonic() + max_seconds
        self.pages = {}             # URL path -> list of links
        self.failures = []
        self.not_built = {}         # missing page -> first page that links it
        self.elsewhere = set()      # links outside the module (browser-side files)
        self.linked = set()         # every module CGI linked
        self.seen = set()           # pages queued so far

    def exists(self, path):
        p = os.path.join(self.stage, path.lstrip("/"))
        return os.path.isfile(p) and os.access(p, os.X_OK)

    def note_link(self, kind, url, where):
        parts = urllib.parse.urlsplit(url)
        path = parts.path
        if parts.netloc and parts.netloc != "127.0.0.1:%d" % self.server.port:
            self.failures.append("%s links another host: %s" % (where, url))
            return None
        if not is_module_cgi(path):
            self.elsewhere.add(path)
            return None
        self.linked.add(path)
        if not self.exists(path):
            if path in NOT_BUILT:
                self.not_built.setdefault(path, where)
            else:
                self.failures.append("%s links a page that does not exist: %s" % (where, path))
            return None
        if kind != "follow" or path in ACTION_PAGES:
            return None
        query = urllib.parse.parse_qs(parts.query)
        if any(m in ACTION_MODES for m in query.get("mode", [])):
            return None
        return path + ("?" + parts.query if parts.query else "")

    def crawl(self, start):
        queue = [start]
        seen = self.seen
        seen.add(start)
        while queue:
            if self.server.requests >= self.max_requests or time.monotonic() > self.deadline:
                self.failures.append("crawl stopped at its bounds with %d pages left" % len(queue))
                break
            url = queue.pop(0)
            before = self.server.ini_bytes()
            resp = self.server.get(quote_url(url))
            after = self.server.ini_bytes()
            if before != after:
                self.failures.append("%s: kordal.ini changed by a reading page" % url)
            doc, fails = check_page(resp, url)
            self.failures.extend(fails)
            self.pages[url] = []
            if doc is None:
                continue
            for kind, link in links(doc, url):
                nxt = self.note_link(kind, link, url)
                self.pages[url].append((kind, link))
                if nxt is not None and nxt not in seen:
                    seen.add(nxt)
                    queue.append(nxt)

    def report(self):
        lines = ["pages read:"]
        for url in self.pages:
            lines.append("  " + url)
        lines.append("module programs linked: " + ", ".join(sorted(self.linked)))
        if self.not_built:
            lines.append("linked, not built yet (tolerated):")
            for path, where in sorted(self.not_built.items()):
                lines.append("  %s (from %s)" % (path, where))
        lines.append("browser-side files linked (not part of the module): " + ", ".join(sorted(self.elsewhere)))
        return "\n".join(lines)
