"""The action pages driven over HTTP the way the module's browser scripts call
them, each followed by reading the affected pages again; then several
actions at once from several clients, with every change kept.

  actions_test.py <sandbox runner> <stage> <work dir>
"""

import os
import sys
import threading
import urllib.parse

import crawl
import served

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

BIND = "/Kordal/chanel/bind.cgi"
ETH = "/Kordal/chanel/eth.cgi"
CHANEL = "/Kordal/chanel/chanel.cgi"
TREE = "/Kordal/tree.cgi"
QUORVEL = "/Kordal/Quorvel/Quorvel.cgi"
USO = "/Kordal/USO/USO.cgi"
ADDUSO = "/Kordal/USO/addUSO.cgi"
REMOVEUSO = "/Kordal/USO/removeUSO.cgi"
EDITTAGS = "/Kordal/Attach/editTags.cgi"
CSD = "/plugins/csd.cgi"


class Check:
    def __init__(self, server, stage):
        self.server = server
        self.stage = stage
        self.failures = []
        self.steps = []

    def fail(self, text):
        self.failures.append("%s: %s" % (self.steps[-1] if self.steps else "-", text))

    def expect(self, cond, text):
        if not cond:
            self.fail(text)
        return cond

    def installed(self, path):
        p = os.path.join(self.stage, path.lstrip("/"))
        return os.path.isfile(p) and os.access(p, os.X_OK)

    def step(self, name):
        self.steps.append(name)
        print("--", name)

    def action(self, path, params, method="GET", changes=True):
        """Runs an action page; checks the answer and that kordal.ini changed
        (or not)."""
        before = self.server.ini_bytes()
        if method == "GET":
            resp = self.server.get(path, params)
        else:
            resp = self.server.post(path, params)
        self.expect(resp.status == 200, "%s answered %d" % (path, resp.status))
        if changes is not None:
            changed = self.server.ini_bytes() != before
            self.expect(changed == changes, "kordal.ini %s" % ("unchanged" if changes else "changed"))
        return resp

    def page(self, path, params=None):
        """Reads a page and checks it as the crawl does; returns its text."""
        before = self.server.ini_bytes()
        url = path + ("?" + served.encode(params) if params else "")
        resp = self.server.get(crawl.quote_url(url))
        _doc, fails = crawl.check_page(resp, url)
        for f in fails:
            self.fail(f)
        self.expect(self.server.ini_bytes() == before, "%s changed kordal.ini" % url)
        return resp.text

    def ini(self):
        return served.ini_sections(self.server.ini_text())


def tree_hrefs(text):
    doc, _ = served.parse_html(text.encode("utf-8"))
    return [urllib.parse.unquote(a.get("href")) for a in doc.iter("a") if a.get("href")]


def channel_of(sections, **keys):
    """The channel number of the channel section whose keys match."""
    for name, kv in sections.items():
        parts = name.split()
        if len(parts) == 2 and parts[0].startswith("Channel") and all(kv.get(k) == v for k, v in keys.items()):
            return parts[0][len("Channel"):]
    return None


def run_sequence(c):
    s = c.server

    # Binding a driver to a free serial port: the tree shows it under the port.
    c.step("bind")
    c.action(BIND, {"mode": "bind", "ChanelType": "serial", "com": "3", "IP_port_remote": "",
                    "IP_addr_remote": "", "IP_port_local": "", "type_USO": "MBRTU", "type_protocol": "MODBUS"})
    n = channel_of(c.ini(), com_number="3")
    c.expect(n is not None, "no serial channel on port 3")
    tree = tree_hrefs(c.page(TREE))
    c.expect("./driver/Driver.cgi?com=3&SectionName=MBRTU(MODBUS)Channel%s" % n in tree,
             "the tree has no driver link for port 3")
    c.expect("Modbus RTU" in c.page(CHANEL, {"com": "3"}), "the port 3 dialog does not show the driver")

    # Unbinding it again.
    c.step("unbind")
    c.action(BIND, {"mode": "unbind", "ChanelType": "serial", "com": "3", "IP_port_remote": "",
                    "IP_addr_remote": "", "IP_port_local": "", "type_USO": "", "type_protocol": "",
                    "type_USO1": "MBRTU", "type_protocol1": "MODBUS"})
    c.expect(channel_of(c.ini(), com_number="3") is None, "port 3 still has a channel")
    tree = tree_hrefs(c.page(TREE))
    c.expect(not any(h.startswith("./driver/Driver.cgi?com=3&") for h in tree), "the tree still shows port 3's driver")

    # Moving a driver to another port.
    c.step("changeport")
    c.action(BIND, {"mode": "changeport", "ChanelType": "serial", "com": "2", "com_new": "4",
                    "IP_port_remote": "", "IP_addr_remote": "", "IP_port_local": "", "ChanelType_new": "serial",
                    "IP_port_remote_new": "", "IP_addr_remote_new": "", "IP_port_local_new": "",
                    "type_USO": "ТЭМ", "type_protocol": "ТЭМ"})
    tree = tree_hrefs(c.page(TREE))
    c.expect(any(h.startswith("./driver/Driver.cgi?com=4&SectionName=ТЭМ(ТЭМ)") for h in tree),
             "the tree does not show ТЭМ on port 4")
    c.expect(not any(h.startswith("./driver/Driver.cgi?com=2&") for h in tree), "the tree still shows a driver on port 2")

    # Saving a network endpoint under a new address.
    c.step("save (endpoint)")
    c.action(BIND, {"mode": "save", "ChanelType": "udp", "com": "", "IP_addr_remote": "192.168.1.30",
                    "IP_port_remote": "5000", "IP_port_local": "5001", "ChanelType_new": "udp",
                    "IP_addr_remote_new": "192.168.1.31", "IP_port_remote_new": "6000",
                    "IP_port_local_new": "6001", "com_new": "", "type_USO": "", "type_protocol": ""})
    eth = c.page(ETH)
    c.expect("192.168.1.31" in eth and "192.168.1.30" not in eth, "the network list does not show the new address")
    dlg = c.page(CHANEL, {"IP_addr_remote": "192.168.1.31", "IP_port_remote": "6000", "IP_port_local": "6001"})
    c.expect("192.168.1.31" in dlg and "6001" in dlg, "the endpoint dialog does not show the new address")

    # Adding a network channel with a driver, then removing one.
    c.step("eth save")
    before = len(c.ini())
    c.action(ETH, {"mode": "save", "count": "1", "chanelType": "tcp", "TypeUSO": "MBTCP", "TypeProtocol": "MODBUS"})
    c.expect(len(c.ini()) > before, "no channel added")
    c.expect(c.page(TREE).count("MBTCP(MODBUS)Channel") > 1, "the tree does not show the added channel")

    c.step("eth remove")
    c.action(ETH, {"mode": "remove", "IP_addr_remote": "192.168.1.20", "IP_port_remote": "502",
                   "IP_port_local": "", "ChanelType": "tcp"})
    c.expect(channel_of(c.ini(), IP_addr_remote="192.168.1.20") is None, "the endpoint is still configured")
    c.expect("192.168.1.20" not in c.page(ETH), "the network list still shows the removed endpoint")
    c.expect("192.168.1.20" not in c.page(TREE), "the tree still shows the removed endpoint")

    # The general options.
    c.step("Quorvel save")
    c.action(QUORVEL, {"mode": "save", "var_primary": "АВ11", "work_mode": "2", "roll_trend_conv": "1"})
    go = c.ini().get("General Options", {})
    c.expect((go.get("var_primary"), go.get("work_mode"), go.get("roll_trend_conv")) == ("АВ11", "2", "1"),
             "general options not stored: %r" % go)
    form = c.page(QUORVEL)
    c.expect("АВ11" in form, "the form does not show the new primary variable")

    # The CSD channel dialog: save, then load shows the values.
    c.step("csd save/load")
    vkr_before = open(s.ini_path("vkrconf.ini"), "rb").read()
    c.action(CSD, {"mode": "save", "section": "ttyS2_add", "tty": "ttyS2", "tel": "+79007654321", "tout": "90",
                   "com_baud": "19200", "com_databits": "8", "com_stopbits": "1", "com_parity": "odd",
                   "Init_str": "ATZ"}, changes=False)
    vkr = served.ini_sections(s.ini_text("vkrconf.ini")).get("ttyS2_add", {})
    c.expect(open(s.ini_path("vkrconf.ini"), "rb").read() != vkr_before, "vkrconf.ini unchanged")
    c.expect(vkr.get("tel") == "+79007654321" and vkr.get("com_baud") == "19200", "not stored: %r" % vkr)
    dlg = c.page(CSD, {"mode": "load", "section": "ttyS2_add"})
    c.expect("+79007654321" in dlg and "ATZ" in dlg, "the CSD dialog does not show the saved values")

    # Device pages, when installed.
    if c.installed(USO):
        c.step("USO save")
        section = "USO1MBRTU(MODBUS)Channel1"
        c.action(USO, {"mode": "save", "SectionName": section, "com": "1", "type_USO": "MBRTU",
                       "type_protocol": "MODBUS", "paramname1": "address", "value1": "17"}, method="POST")
        c.expect(c.ini().get("Options USO1 Channel1", {}).get("address") == "17", "address not stored")
        dlg = c.page(USO, {"com": "1", "SectionName": section})
        c.expect('value="17"' in dlg or "value='17'" in dlg or "value=17" in dlg,
                 "the device dialog does not show the stored address")

        c.step("USO savemulti")
        c.action(USO, {"mode": "savemulti", "SectionName": "MBRTU(MODBUS)Channel1", "com": "1",
                       "type_USO": "MBRTU", "type_protocol": "MODBUS", "USO1": "1", "USO2": "2",
                       "paramname1": "poll_period", "value1": "250"}, method="POST")
        for i in ("1", "2"):
            c.expect(c.ini().get("Options USO%s Channel1" % i, {}).get("poll_period") == "250",
                     "poll_period of device %s not stored" % i)
            dlg = c.page(USO, {"com": "1", "SectionName": "USO%sMBRTU(MODBUS)Channel1" % i})
            c.expect('name="poll_period" value="250"' in dlg, "device %s does not show poll_period 250" % i)

        c.step("USO del")
        c.action(USO, {"mode": "del", "SectionName": "USO2MBRTU(MODBUS)Channel1", "com": "1", "type_USO": "MBRTU",
                       "type_protocol": "MODBUS", "paramname1": "poll_period"})
        c.expect("poll_period" not in c.ini().get("Options USO2 Channel1", {"poll_period": ""}),
                 "poll_period of device 2 not removed")
        c.expect("poll_period" in c.ini().get("Options USO1 Channel1", {}), "device 1 lost its poll_period")

    if c.installed(ADDUSO) and c.installed(REMOVEUSO):
        c.step("addUSO")
        c.action(ADDUSO, {"portID": "notemplate", "count": "1", "ChanelSectionNum": "1"})
        c.expect(c.ini().get("Options Channel1", {}).get("quan_USO") == "3", "quan_USO not 3")
        tree = tree_hrefs(c.page(TREE))
        c.expect("./USO/USO.cgi?com=1&SectionName=USO3MBRTU(MODBUS)Channel1" in tree, "the tree shows no УСО3")

        c.step("removeUSO")
        c.action(REMOVEUSO, {"sectionNumber": "1", "USO1": "3"})
        c.expect(c.ini().get("Options Channel1", {}).get("quan_USO") == "2", "quan_USO not 2")
        tree = tree_hrefs(c.page(TREE))
        c.expect(not any("SectionName=USO3MBRTU(MODBUS)Channel1" in h for h in tree), "the tree still shows УСО3")

    if c.installed(EDITTAGS):
        # editTags answers rows for the tag list; it changes nothing.
        c.step("editTags")
        text = c.action(EDITTAGS, {"TypeUSO": "MBRTU", "TypeProtocol": "MODBUS", "Channel": "1", "USO": "1",
                                   "tagname1": "HoldingRegister(7,1)", "bind1": "Смп4.Перо2", "koef1": "0.5"},
                        changes=False).text
        c.expect(">HoldingRegister(7,1)</div>" in text, "editTags does not show the tag it was given")
        for name, value in (("Адрес", "7"), ("VarKoef", "0.5"), ("SmpNum", "4"), ("PeroNum", "2")):
            c.expect('name="%s" value="%s"' % (name, value) in text, "editTags does not show %s=%s" % (name, value))


def run_concurrent(c, clients=8):
    """Several clients at once, each with its own change; every change is kept."""
    c.step("concurrent actions (%d clients)" % clients)
    s = c.server
    errors = []
    before = c.ini()
    tcp_before = sum(1 for k in before if k.endswith(" tcp"))

    def eth_add(i):
        r = s.get(ETH, {"mode": "save", "count": "1", "chanelType": "tcp", "TypeUSO": "MBTCP",
                        "TypeProtocol": "MODBUS"})
        if r.status != 200:
            errors.append("eth save %d: %d" % (i, r.status))

    def bind(i):
        r = s.get(BIND, {"mode": "bind", "ChanelType": "serial", "com": str(i), "IP_port_remote": "",
                         "IP_addr_remote": "", "IP_port_local": "", "type_USO": "MBRTU",
                         "type_protocol": "MODBUS"})
        if r.status != 200:
            errors.append("bind %d: %d" % (i, r.status))

    def quorvel(i):
        r = s.get(QUORVEL, {"mode": "save", "var_primary": "АВ1", "work_mode": "1", "roll_trend_conv": "0"})
        if r.status != 200:
            errors.append("Quorvel save: %d" % r.status)

    def csd(i):
        r = s.get(CSD, {"mode": "save", "section": "ttyS3_add", "tty": "ttyS3", "tel": "555", "tout": "30",
                        "com_baud": "9600", "com_databits": "8", "com_stopbits": "1", "com_parity": "not",
                        "Init_str": "AT"})
        if r.status != 200:
            errors.append("csd save: %d" % r.status)

    def uso_save(i):
        r = s.post(USO, {"mode": "save", "SectionName": "USO%dMBRTU(MODBUS)Channel1" % i, "com": "1",
                         "type_USO": "MBRTU", "type_protocol": "MODBUS", "paramname1": "address",
                         "value1": str(30 + i)})
        if r.status != 200:
            errors.append("USO save %d: %d" % (i, r.status))

    jobs = [(eth_add, i) for i in range(clients)] + [(bind, 2), (bind, 3), (quorvel, 0), (csd, 0)]
    if c.installed(USO):
        jobs += [(uso_save, 1), (uso_save, 2)]
    threads = [threading.Thread(target=f, args=(i,)) for f, i in jobs]
    for t in threads:
        t.start()
    for t in threads:
        t.join(60)
    for e in errors:
        c.fail(e)
    after = c.ini()
    tcp_after = sum(1 for k in after if k.endswith(" tcp"))
    c.expect(tcp_after == tcp_before + clients, "%d network channels added of %d" % (tcp_after - tcp_before, clients))
    for port in ("2", "3"):
        n = channel_of(after, com_number=port)
        c.expect(n is not None and after.get("Options Channel%s" % n, {}).get("type_USO") == "MBRTU",
                 "the driver bound to port %s was lost" % port)
    go = after.get("General Options", {})
    c.expect((go.get("var_primary"), go.get("work_mode")) == ("АВ1", "1"), "the general options were lost: %r" % go)
    c.expect(served.ini_sections(s.ini_text("vkrconf.ini")).get("ttyS3_add", {}).get("tel") == "555",
             "the CSD change was lost")
    if c.installed(USO):
        for i in (1, 2):
            c.expect(after.get("Options USO%d Channel1" % i, {}).get("address") == str(30 + i),
                     "the address of device %d was lost" % i)
    # quan_channels counts every channel.
    channels = [k for k in after if k.startswith("Channel")]
    c.expect(served.read_long(go.get("quan_channels", "0")) >= len(channels),
             "quan_channels %s for %d channels" % (go.get("quan_channels"), len(channels)))
    # The pages read the result.
    tree = c.page(TREE)
    c.expect(tree.count("MBTCP(MODBUS)Channel") >= clients, "the tree does not show every added channel")


def main():
    runner, stage, work = served.args(sys.argv)
    plx = os.path.join(work, "plx")
    served.demo_plx(plx)
    served.write_tree(os.path.join(FIXTURES, "plx"), plx)
    with served.Server(runner, stage, work, plx) as server:
        c = Check(server, stage)
        run_sequence(c)
        run_concurrent(c)
        c.failures += served.sanitizer_reports(server)
        log = server.log()
    if c.failures:
        print("\nFAILED:")
        for f in c.failures:
            print("  " + f)
        print(log)
        return 1
    print("actions: %d steps passed" % len(c.steps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
