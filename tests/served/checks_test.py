"""The crawl's own checks on answers made to fail them: a crawl whose checks
let a broken page through would pass on anything.

  checks_test.py
"""

import sys
import unittest

import crawl
import served

PAGE = (b'<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN"><HTML><head><title>t</title></head>'
        b'<body><a href="./chanel/chanel.cgi?com=1" target="MainFrm">\xd0\x9f\xd0\xbe\xd1\x80\xd1\x82 1</a>'
        b'<form action="chanel/bind.cgi"></form><input type="button" onclick="Go(\'../USO/addUSO.cgi?x=1\')">'
        b'<script>var u="./Trend/Trend.cgi?SectionName="+s;</script></body></html>')


def answer(body, status=200, ctype="text/html"):
    headers = [("Content-type", ctype)] if ctype else []
    return served.Response(status, headers, body, 0.0)


def problems(body, **kw):
    return crawl.check_page(answer(body, **kw), "p")[1]


class ChecksTest(unittest.TestCase):
    def test_a_sound_page_passes(self):
        self.assertEqual([], problems(PAGE))

    def test_each_fault_is_caught(self):
        cases = {
            "status": dict(body=PAGE, status=500),
            "content type": dict(body=PAGE, ctype="text/plain"),
            "no content type": dict(body=PAGE, ctype=None),
            "header in body": dict(body=b"Content-type: text/html\r\n\r\n" + PAGE),
            "two pages": dict(body=PAGE + PAGE),
            "empty": dict(body=b""),
            "not UTF-8": dict(body=PAGE.replace(b"\xd0\x9f", b"\x8f")),
            "open attribute": dict(body=b'<html><body><a href="x.cgi?a=1>text</a></body></html>'.replace(b"</html>", b"")
                                   + b'<input value="'),
        }
        for name, c in cases.items():
            with self.subTest(name):
                self.assertNotEqual([], problems(**c))

    def test_links_of_every_kind(self):
        doc, _ = served.parse_html(PAGE)
        found = crawl.links(doc, "/Kordal/tree.cgi")
        self.assertIn(("follow", "/Kordal/chanel/chanel.cgi?com=1"), found)
        self.assertIn(("form", "/Kordal/chanel/bind.cgi"), found)
        self.assertIn(("script", "/USO/addUSO.cgi"), found)
        self.assertIn(("script", "/Kordal/Trend/Trend.cgi"), found)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False).result.wasSuccessful() else 1)
