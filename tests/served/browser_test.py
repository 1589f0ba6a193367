"""The served module in headless Chromium: loads the tree and each kind of
dialog, checks the rendered DOM (the fields the browser scripts need, with
the names, ids and values of the configuration; Cyrillic text; no script
error raised by the page's own inline script), submits one request of each
action page built from the rendered fields as the browser scripts build it,
and saves screenshots under <work dir>/screenshots.

  browser_test.py <sandbox runner> <stage> <work dir>
"""

import json
import os
import re
import sys

import browser
import served

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

# The form fields of the page: name -> [id, type, value, checked] (the first
# of each name).
FIELDS_JS = """(() => { const f = {};
  for (const e of document.querySelectorAll('input,select,textarea')) {
    const k = e.name || ('#' + e.id);
    if (!(k in f)) f[k] = [e.id, e.type, e.value, e.checked];
  }
  return JSON.stringify(f); })()"""

MOJIBAKE = re.compile("[\ufffd\u00c0-\u00ff\u0402-\u040f\u0452-\u045f]")

REFERENCE_ERROR = re.compile(r"^ReferenceError: (\w+) is not defined")


class Run:
    def __init__(self, server, chrome, shots):
        self.server = server
        self.b = chrome
        self.shots = shots
        self.failures = []
        self.tolerated = []
        self.label = ""

    def fail(self, text):
        self.failures.append("%s: %s" % (self.label, text))

    def expect(self, cond, text):
        if not cond:
            self.fail(text)
        return cond

    def open(self, path, label, texts=()):
        """Loads a page and checks what every page must hold."""
        self.label = label
        events = self.b.open(self.server.url(path))
        self.check_scripts(events, path)
        self.expect(self.b.evaluate("document.characterSet") == "UTF-8", "not read as UTF-8")
        body = self.b.evaluate("document.body ? document.body.innerText : ''")
        self.expect(body.strip() != "", "nothing rendered")
        bad = MOJIBAKE.findall(body)
        self.expect(not bad, "garbled text: %r" % "".join(bad[:10]))
        for t in texts:
            self.expect(t in body, "no text %r" % t)
        return body

    def check_scripts(self, events, path):
        """An exception raised by the page's own inline script fails; a call of
        a function that only the module's browser-side scripts define (not
        served here) is reported."""
        inline = self.b.evaluate(
            "Array.from(document.scripts).filter(s => !s.src).map(s => s.text).join('\\n')") or ""
        external = self.b.evaluate("Array.from(document.scripts).filter(s => s.src).length")
        for ex in self.b.exceptions(events):
            desc = (ex.get("exception") or {}).get("description") or ex.get("text", "")
            m = REFERENCE_ERROR.match(desc)
            defined = m and re.search(r"\bfunction\s+%s\b|\b(var|let|const)\s+%s\b" % (m.group(1), m.group(1)), inline)
            if m and external and not defined:
                self.tolerated.append("%s: %s (a browser-side script of the module)" % (self.label, desc.splitlines()[0]))
            else:
                self.fail("script error: %s" % desc.splitlines()[0] if desc else json.dumps(ex)[:300])
        for ev in events:
            if ev["method"] == "Log.entryAdded":
                entry = ev["params"]["entry"]
                url = entry.get("url", "")
                if entry.get("level") == "error" and not url.startswith("http://127.0.0.1"):
                    self.fail("a request outside the loopback server: %s" % url)

    def fields(self):
        return json.loads(self.b.evaluate(FIELDS_JS))

    def expect_fields(self, expected):
        """expected: name -> value, or name -> (id, value)."""
        f = self.fields()
        for name, want in expected.items():
            want_id, want_value = want if isinstance(want, tuple) else (None, want)
            if not self.expect(name in f, "no field %r" % name):
                continue
            fid, _ftype, value, _checked = f[name]
            self.expect(value == want_value, "field %r shows %r, not %r" % (name, value, want_value))
            if want_id is not None:
                self.expect(fid == want_id, "field %r has id %r, not %r" % (name, fid, want_id))
        return f

    def shot(self, name):
        path = self.b.screenshot(os.path.join(self.shots, name))
        self.expect(os.path.getsize(path) > 1000, "empty screenshot %s" % name)

    def send(self, js_url, method="GET", body=None):
        """A request from the page, as its scripts send one (XMLHttpRequest
        to a URL relative to the page)."""
        script = """new Promise((ok) => { const x = new XMLHttpRequest();
            x.open(%s, %s, true);
            x.setRequestHeader('Content-Type', 'application/x-www-form-urlencoded');
            x.onloadend = () => ok(x.status); x.send(%s); })""" % (
            json.dumps(method), js_url, body if body else "null")
        status = self.b.evaluate(script, await_promise=True)
        self.expect(status == 200, "the request answered %s" % status)


def ini(server, name="kordal.ini"):
    return served.ini_sections(server.ini_text(name))


def read_pages(r):
    r.open("/Kordal/tree.cgi", "tree",
           ["Общие настройки", "Последовательные интерфейсы", "Сетевые интерфейсы", "Modbus RTU, ведущий",
            "Оперативные параметры", "Архивные параметры", "Порт (192.168.1.20;502)"])
    links = r.b.evaluate("Array.from(document.links).map(a => a.getAttribute('href')).join('\\n')").split("\n")
    r.expect("./chanel/chanel.cgi?com=1&SectionName=Channel1" in links, "no link to port 1")
    r.expect(r.b.evaluate("Array.from(document.links).every(a => a.target == 'MainFrm')"),
             "a link that does not open in MainFrm")
    r.shot("tree.png")

    r.open("/Kordal/chanel/chanel.cgi?com=1&SectionName=Channel1", "serial port dialog",
           ["Порт 1", "Привязать драйвер:", "Modbus RTU, ведущий"])
    r.expect_fields({"com": "1", "ChanelType": "serial", "check1": "MBRTU;MODBUS", "drv": ("drv", "MBTCP;MODBUS")})
    r.shot("serial-port.png")

    r.open("/Kordal/chanel/chanel.cgi?IP_addr_remote=192.168.1.20&IP_port_remote=502&IP_port_local=",
           "TCP endpoint dialog", ["Modbus TCP, клиент"])
    r.expect_fields({"IP_addr_remote_ctrl": ("IP_addr_remote_ctrl", "192.168.1.20"),
                     "IP_port_ctrl": ("IP_port_ctrl", "502"), "IP_addr_remote": "192.168.1.20",
                     "IP_port_remote": "502", "ChanelType": "tcp", "check1": "MBTCP;MODBUS"})
    r.shot("tcp-endpoint.png")

    r.open("/Kordal/chanel/chanel.cgi?IP_addr_remote=192.168.1.30&IP_port_remote=5000&IP_port_local=5001",
           "UDP endpoint dialog", ["СПРУТ"])
    f = r.expect_fields({"IP_addr_remote": "192.168.1.30", "IP_port_remote": "5000", "ChanelType": "udp"})
    r.expect(any(v[2] == "5001" for v in f.values()), "the local port 5001 is not shown")

    r.open("/Kordal/chanel/serials.cgi", "serial port list", ["Порт 1", "ttyS0", "ttyS3"])
    r.open("/Kordal/chanel/eth.cgi", "network channel list", ["Порт (192.168.1.20;502)", "Порт (192.168.1.30;5000;5001)"])
    r.expect_fields({"portscount": ("portscount", "1"), "chanelType": ("chanelType", "tcp"), "drv": ("drv", "MBRTU;MODBUS")})

    r.open("/Kordal/driver/Driver.cgi?com=1&SectionName=MBRTU(MODBUS)Channel1", "driver page",
           ["Порт1 :Modbus RTU, ведущий", "Параметры канала:", "Скорость обмена:", "Параметры драйвера:"])
    r.expect_fields({"[Channel1 serial]com_baud": "9600", "[Channel1 serial]com_parity": "not",
                     "[Channel1 serial]data_flow": "HD", "[Options Channel1]timeout": ("timeout", "500"),
                     "[Options Channel1]quan_retry": ("quan_retry", "3"), "FullSectionName": "[Options Channel1]",
                     "ports": "notemplate", "count": ("count", "1"), "ChanelSectionNum": "1"})
    r.shot("driver.png")

    r.open("/Kordal/USO/USO.cgi?com=1&SectionName=USO1MBRTU(MODBUS)Channel1", "device dialog",
           ["Порт1 :Modbus RTU, ведущий:УСО1", "Сетевой адрес устройства"])
    r.expect_fields({"mode": "single", "SectionName": "USO1MBRTU(MODBUS)Channel1", "type_USO": "MBRTU",
                     "type_protocol": "MODBUS", "com": "1", "address": ("address", "1"),
                     "poll_period": ("poll_period", "1000")})
    r.shot("device.png")

    r.open("/Kordal/Attach/Attach.cgi?com=1&SectionName=AttachUSO1MBRTU(MODBUS)Channel1", "operative parameters",
           ["Оперативные параметры", "АВ1", "ДВ1", "Нет привязки"])
    r.expect_fields({"HoldingRegister(0,1)_koef": "0.1", "HoldingRegister(1,1)_sch": "1",
                     "status_HoldingRegister(0,1)_АВ1": "1"})
    r.shot("attach.png")

    r.open("/Kordal/Trend/Trend.cgi?com=1&SectionName=TrendUSO1MBRTU(MODBUS)Channel1", "archive parameters",
           ["Архивные параметры", "Смп1.Перо1"])
    r.expect_fields({"HoldingRegister(0,1)_per": "60", "status_HoldingRegister(0,1)_Смп1.Перо1": "1"})

    r.open("/Kordal/Quorvel/Quorvel.cgi", "general options", ["Общие настройки", "Режим опроса"])
    r.expect_fields({"work_mode": "1", "var_primary": "ДВ1"})
    r.shot("general-options.png")


def submit_actions(r):
    s = r.server
    # Binding a driver from the serial port dialog of a free port.
    r.open("/Kordal/chanel/chanel.cgi?com=3&SectionName=Channel3", "bind from the port dialog")
    r.b.evaluate("document.getElementById('drv').value = 'MBRTU;MODBUS'")
    r.send("""'bind.cgi?mode=bind&ChanelType=' + document.getElementsByName('ChanelType')[0].value
        + '&com=' + document.getElementsByName('com')[0].value
        + '&IP_port_remote=&IP_addr_remote=&IP_port_local='
        + '&type_USO=' + encodeURIComponent(document.getElementById('drv').value.split(';')[0])
        + '&type_protocol=' + encodeURIComponent(document.getElementById('drv').value.split(';')[1])""")
    r.open("/Kordal/tree.cgi", "tree after bind")
    r.expect(r.b.evaluate("Array.from(document.links).some(a => a.getAttribute('href').startsWith("
                          "'./driver/Driver.cgi?com=3&SectionName=MBRTU(MODBUS)Channel'))"),
             "the tree shows no driver on port 3")

    # Adding network channels from the network list.
    r.open("/Kordal/chanel/eth.cgi", "eth save from the list")
    r.b.evaluate("document.getElementById('portscount').value = '2'; document.getElementById('chanelType').value = 'udp'")
    before = sum(1 for k in ini(s) if k.endswith(" udp"))
    r.send("""'eth.cgi?mode=save&count=' + document.getElementById('portscount').value
        + '&chanelType=' + document.getElementById('chanelType').value
        + '&TypeUSO=' + encodeURIComponent(document.getElementById('drv').value.split(';')[0])
        + '&TypeProtocol=' + encodeURIComponent(document.getElementById('drv').value.split(';')[1])""")
    r.expect(sum(1 for k in ini(s) if k.endswith(" udp")) == before + 2, "two UDP channels not added")
    r.open("/Kordal/chanel/eth.cgi", "network list after eth save")
    r.expect(r.b.evaluate("document.getElementsByName('remove_btn').length") == 4, "the list does not show 4 channels")

    # A device setting from the device dialog (POST: the dialog's hidden fields and
    # every parameter field that holds a value).
    r.open("/Kordal/USO/USO.cgi?com=1&SectionName=USO1MBRTU(MODBUS)Channel1", "USO save from the dialog")
    r.b.evaluate("document.getElementById('address').value = '42'")
    r.send("'USO.cgi'", "POST", """(() => { const p = new URLSearchParams();
        for (const n of ['SectionName','type_USO','type_protocol','com','IP_addr_remote','IP_port_remote','IP_port_local'])
            p.append(n, document.getElementsByName(n)[0].value);
        p.append('mode', 'save');
        let k = 0;
        for (const e of document.querySelectorAll('input')) {
            if (e.type != 'text' || e.id != e.name || e.value == '' || e.id == 'new_param') continue;
            k++; p.append('paramname' + k, e.name); p.append('value' + k, e.value);
        }
        return p.toString(); })()""")
    r.expect(ini(s).get("Options USO1 Channel1", {}).get("address") == "42", "the address was not stored")
    r.open("/Kordal/USO/USO.cgi?com=1&SectionName=USO1MBRTU(MODBUS)Channel1", "device dialog after save")
    r.expect_fields({"address": "42", "poll_period": "1000"})

    # A device added from the driver page.
    r.open("/Kordal/driver/Driver.cgi?com=1&SectionName=MBRTU(MODBUS)Channel1", "addUSO from the driver page")
    r.send("""'../USO/addUSO.cgi?portID=' + encodeURIComponent(document.getElementsByName('ports')[0].value)
        + '&USO=' + encodeURIComponent(document.getElementsByName('USO')[0].value)
        + '&count=' + document.getElementById('count').value
        + '&ChanelSectionNum=' + document.getElementsByName('ChanelSectionNum')[0].value""")
    r.expect(ini(s).get("Options Channel1", {}).get("quan_USO") == "3", "no device added")
    r.open("/Kordal/tree.cgi", "tree after addUSO", ["УСО3"])

    # The general options.
    r.open("/Kordal/Quorvel/Quorvel.cgi", "Quorvel save from the form")
    r.b.evaluate("document.getElementsByName('work_mode')[0].value = '3';"
                 "document.getElementsByName('var_primary')[0].value = 'АВ2'")
    r.send("""'Quorvel.cgi?mode=save&var_primary=' + encodeURIComponent(document.getElementsByName('var_primary')[0].value)
        + '&work_mode=' + document.getElementsByName('work_mode')[0].value
        + '&roll_trend_conv=' + document.getElementsByName('roll_trend_conv')[0].value""")
    r.open("/Kordal/Quorvel/Quorvel.cgi", "general options after save")
    r.expect_fields({"work_mode": "3", "var_primary": "АВ2"})

    # The CSD dialog in a holder page at the server root, as the page that
    # holds it loads it; its Apply script sends the save.
    r.label = "CSD dialog"
    r.b.open(s.url("/csd-holder"))
    r.b.evaluate("""document.open(); document.write('<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>'
        + '<div id="cover-div"></div><div id="status"></div><div id="settings_ttyS1">ttyS1</div>'
        + '<div id="prompt-form"></div></body></html>'); document.close();""")
    html = r.b.evaluate("""fetch('./plugins/csd.cgi?mode=load&section=ttyS1_add').then(x => x.text())""",
                        await_promise=True)
    r.b.evaluate("document.getElementById('prompt-form').innerHTML = %s" % json.dumps(html))
    body = r.b.evaluate("document.getElementById('prompt-form').innerText")
    r.expect("Порт №2(ttyS1)" in body and "Телефонный номер:" in body, "the CSD dialog text is wrong")
    r.expect_fields({"section": "ttyS1_add", "ttyttyS1_add": ("ttyttyS1_add", "ttyS1"),
                     "telttyS1_add": ("telttyS1_add", "+79001234567"), "com_parityttyS1_add": "even",
                     "Init_strttyS1_add": "AT&F"})
    r.shot("csd-dialog.png")
    r.b.evaluate("document.getElementById('telttyS1_add').value = '+79005550101'")
    r.b.evaluate("(0, eval)(document.getElementById('_onApply_').text)")
    done = r.b.evaluate("""new Promise(ok => { let n = 0; const t = setInterval(() => {
        const e = document.getElementById('settings_ttyS1');
        if (e.textContent.indexOf('+79005550101') >= 0 || ++n > 100) { clearInterval(t); ok(e.textContent); } }, 50); })""",
                        await_promise=True)
    r.expect("+79005550101" in done, "the holder was not updated: %r" % done)
    r.expect(ini(s, "vkrconf.ini").get("ttyS1_add", {}).get("tel") == "+79005550101", "vkrconf.ini not saved")


def main():
    runner, stage, work = served.args(sys.argv)
    if not os.access(browser.CHROMIUM, os.X_OK):
        served.skip("Debian's chromium is not installed (scripts/install-deps.sh installs it)")
    os.makedirs(work, exist_ok=True)
    plx = os.path.join(work, "plx")
    served.demo_plx(plx)
    served.write_tree(os.path.join(FIXTURES, "plx"), plx)
    shots = os.path.join(work, "screenshots")
    os.makedirs(shots, exist_ok=True)
    for old in os.listdir(shots):
        os.remove(os.path.join(shots, old))
    with served.Server(runner, stage, work, plx) as server, browser.Browser(work) as chrome:
        r = Run(server, chrome, shots)
        read_pages(r)
        submit_actions(r)
        r.failures += served.sanitizer_reports(server)
        log = server.log()
    for t in r.tolerated:
        print("reported: " + t)
    print("screenshots: " + ", ".join(sorted(os.listdir(shots))) + " in " + shots)
    if r.failures:
        print("\nFAILED:")
        for f in r.failures:
            print("  " + f)
        print(log)
        return 1
    print("browser: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
