"""Latency of the served pages: the installed module behind lighttpd (the run
command's server, scripts/serve-module.sh), one page of each kind, on the demo
configuration and on a large one (500 channels x 8 devices, BenchConfig.h).
Prints the median and the 99th percentile of each page.

  served_bench.py <sandbox runner> <stage> <work dir> <served_bench_config> [runs]
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "served"))

import crawl  # noqa: E402
import served  # noqa: E402

FIXTURES = os.path.join(served.SOURCE_DIR, "tests", "served", "fixtures")


def percentile(values, p):
    s = sorted(values)
    k = max(0, min(len(s) - 1, int(round(p / 100.0 * len(s) + 0.5)) - 1))
    return s[k]


def pages_of(server):
    """The tree and the first page of each kind it links (then the first
    link of each kind on those pages), and the CSD dialog."""
    first = {"Kordal/tree.cgi": "/Kordal/tree.cgi"}
    queue = ["/Kordal/tree.cgi"]
    while queue:
        url = queue.pop(0)
        resp = server.get(crawl.quote_url(url))
        doc, fails = crawl.check_page(resp, url)
        if fails or doc is None:
            raise RuntimeError("; ".join(fails))
        for kind, link in crawl.links(doc, url):
            path = link.split("#", 1)[0]
            if kind != "follow" or not crawl.is_module_cgi(path.split("?", 1)[0]):
                continue
            k = crawl.page_kind(path)
            if k not in first and not any(m in path for m in ("mode=",)):
                first[k] = path
                queue.append(path)
    first["plugins/csd.cgi"] = "/plugins/csd.cgi?mode=load&section=ttyS1_add"
    return first


def measure(server, pages, runs):
    rows = []
    for kind, url in pages.items():
        q = crawl.quote_url(url)
        times = []
        for _ in range(runs):
            r = server.get(q)
            if r.status != 200:
                raise RuntimeError("%s: status %d" % (url, r.status))
            times.append(r.elapsed * 1000.0)
        rows.append((kind, len(server.get(q).body), percentile(times, 50), percentile(times, 99)))
    return rows


def bench(label, runner, stage, work, make_plx, runs):
    plx = os.path.join(work, "plx")
    if os.path.exists(plx):
        subprocess.run(["rm", "-rf", plx], check=True)
    make_plx(plx)
    served.write_tree(os.path.join(FIXTURES, "plx"), plx)
    with served.Server(runner, stage, work, plx) as server:
        pages = pages_of(server)
        start = time.monotonic()
        rows = measure(server, pages, runs)
        spent = time.monotonic() - start
    print("%s: %d runs per page (%.1f s)" % (label, runs, spent))
    print("  %-28s %9s %10s %10s" % ("page", "bytes", "median ms", "p99 ms"))
    for kind, size, med, p99 in rows:
        print("  %-28s %9d %10.2f %10.2f" % (kind, size, med, p99))


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    runner, stage, work, writer = (os.path.realpath(a) for a in sys.argv[1:5])
    runs = int(sys.argv[5]) if len(sys.argv) == 6 else 100
    os.makedirs(work, exist_ok=True)
    bench("demo configuration", runner, stage, os.path.join(work, "demo"), served.demo_plx, runs)

    def large(plx):
        served.demo_plx(plx)   # services.ini, olddrv.ini and the demo drivers stay
        subprocess.run([writer, "500", plx], check=True)

    bench("500 channels x 8 devices", runner, stage, os.path.join(work, "large"), large, max(20, runs // 5))
    return 0


if __name__ == "__main__":
    sys.exit(main())
