"""Crawl of the served module: opens the tree over HTTP, follows every link it
holds and every link of the pages reached (the module's own CGIs only) and
checks each answer.

  crawl_test.py <sandbox runner> <stage> <work dir>
"""

import os
import sys
import time

import served
import crawl

# The crawl ends at whichever bound comes first. The count bounds a crawl
# that never runs out of new links; the time only guards a hang, far above a
# healthy crawl of the slowest build on a busy machine.
MAX_REQUESTS = 400
MAX_SECONDS = served.scaled(150)
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

# Reading pages that the module's browser scripts load by themselves (no page
# links them): crawled too, when installed.
SCRIPT_LOADED = [
    "/plugins/csd.cgi?mode=load&section=ttyS1_add",
    "/Kordal/USO/listUSO.cgi?portID=notemplate&ChanelSectionNum=1",
    "/Kordal/Attach/addTag.cgi?typeUSO=MBRTU&typeProtocol=MODBUS",
    "/Kordal/Attach/editTags.cgi?Channel=1&USO=1&TypeUSO=MBRTU&TypeProtocol=MODBUS&buttonName=btn_EditParams1"
    "&tagname1=HoldingRegister(0,1)&bind1=%D0%90%D0%921&koef1=0.1",
]


def main():
    runner, stage, work = served.args(sys.argv)
    plx = os.path.join(work, "plx")
    served.demo_plx(plx)
    served.write_tree(os.path.join(FIXTURES, "plx"), plx)
    failures = []
    with served.Server(runner, stage, work, plx) as server:
        c = crawl.Crawler(server, stage, max_requests=MAX_REQUESTS, max_seconds=MAX_SECONDS)
        c.crawl("/Kordal/tree.cgi")
        for url in SCRIPT_LOADED:
            path = url.split("?", 1)[0]
            if c.exists(path):
                c.crawl(url)
            elif path in crawl.NOT_BUILT:
                c.not_built.setdefault(path, "the browser scripts")
            else:
                failures.append("not installed: " + path)
        failures += c.failures + served.sanitizer_reports(server)
        print(c.report())
        # Every kind of page the tree links is reached.
        kinds = {crawl.page_kind(p) for p in c.pages}
        for kind in crawl.PAGE_KINDS_FROM_TREE:
            if kind not in kinds and kind not in crawl.NOT_BUILT:
                failures.append("no link to a %s page was found" % kind)
    if failures:
        print("\nFAILED:")
        for f in failures:
            print("  " + f)
        print(server.log())
        return 1
    print("crawl: %d pages, %d requests: passed" % (len(c.pages), server.requests))
    return 0


if __name__ == "__main__":
    sys.exit(main())
