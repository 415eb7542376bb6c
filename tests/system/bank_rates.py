#!/usr/bin/python3
"""The real program bringing in the central bank's rates from a server of the test's own.

Starts an HTTP server on 127.0.0.1 that serves a daily rates file of the bank's form, a private
Xvfb, and the program in a scratch folder with the default rates, QUORVEL_ECB_URL naming the
server. Driven by its keys through XTest: "Mise à jour" (Alt+M), the editor's context menu (the
Menu key) and its "Télécharger" entry (T), Return on the message that names the day, Ctrl+S. Then
Change.txt holds the day's eight floating rates in their quotation units and the eleven others as
shipped, and the server saw one request, for the address given. Nothing else is reached.

Exits 77 only when a tool it needs is not installed (each named with its Debian package).
    tests/system/bank_rates.py --program build/release/quorvel --rates data/Change.txt
"""
import datetime
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading


# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import MAIN_SIZE, Failed, NotYet, press_keys, wait_for  # noqa: E402

EDITOR_SIZE = (6465, 6900)
PATH = "/stats/eurofxref/eurofxref-daily.xml"
# The day before the machine's: the program refuses rates of a day after tomorrow.
DAY = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
# The day's rates per euro, the eight floating currencies among others, in the bank's order.
RATES = [("USD", "1.1617"), ("JPY", "185.24"), ("CZK", "24.335"), ("DKK", "7.4672"),
         ("GBP", "0.8703"), ("HUF", "385.10"), ("PLN", "4.2213"), ("SEK", "10.7940"),
         ("CHF", "0.9317"), ("ISK", "143.60"), ("NOK", "11.7250"), ("AUD", "1.7485"),
         ("CAD", "1.6020"), ("ZAR", "19.8710")]
# What the editor saves for them: each rate in its row's quotation unit (per 100 for DKK, CHF,
# SEK, NOK and JPY), by the rows of the rates file (1 FFR .. 19 JPY).
SAVED = {2: b"1.1617", 7: b"0.074672", 9: b"0.8703", 13: b"0.009317", 14: b"0.107940",
         15: b"0.117250", 18: b"1.6020", 19: b"1.8524"}


def daily_file():
    cubes = "".join("\t\t\t<Cube currency='%s' rate='%s'/>\n" % rate for rate in RATES)
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
            "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
            "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
            "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
            "\t</gesmes:Sender>\n\t<Cube>\n\t\t<Cube time='%s'>\n%s\t\t</Cube>\n\t</Cube>\n"
            "</gesmes:Envelope>\n" % (DAY, cubes)).encode()


class Handler(http.server.BaseHTTPRequestHandler):
    requests = []

    def do_GET(self):
        Handler.requests.append(self.path)
        body = daily_file() if self.path == PATH else b"<html><body>Not found</body></html>"
        self.send_response(200 if self.path == PATH else 404)
        self.send_header("Content-Type", "text/xml" if self.path == PATH else "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Session(xserver.Session):
    def __init__(self, args, scratch, address):
        super().__init__()
        self.folder = os.path.join(scratch, "data")
        os.makedirs(self.folder, mode=0o700)
        shutil.copyfile(args.rates, os.path.join(self.folder, "Change.txt"))
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "DBUS_", "XDG_", "QT_", "WAYLAND", "QUORVEL_"))
               and k not in ("LANG", "LANGUAGE", "http_proxy", "https_proxy", "HTTP_PROXY",
                             "HTTPS_PROXY", "all_proxy", "ALL_PROXY")}
        env.update(DISPLAY=self.server.name, HOME=scratch, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   XDG_RUNTIME_DIR=scratch, QT_QPA_PLATFORM="xcb", QUORVEL_ECB_URL=address)
        self.log_path = os.path.join(scratch, "program.log")
        with open(self.log_path, "wb") as log:
            self.launch([os.path.abspath(args.program)], cwd=self.folder, env=env,
                        stdout=subprocess.DEVNULL, stderr=log)

    def popup(self):
        wait_for("the context menu",
                 lambda: any(popup for _, _, popup in self.windows()) or NotYet(self.windows()))

    def keys(self, *combos):
        for combo in combos:
            press_keys(self.x, combo)


def run(args):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    address = "http://127.0.0.1:%d%s" % (server.server_address[1], PATH)
    with tempfile.TemporaryDirectory(prefix="quorvel-bank-rates-") as scratch:
        session = Session(args, scratch, address)
        try:
            session.show("the main window", MAIN_SIZE, alone=False)
            session.keys("alt+m")
            session.show("the rate editor", EDITOR_SIZE, alone=False)
            session.keys("Menu")
            session.popup()
            session.keys("t")
            session.show("the message of the import", name="Cours de la BCE", alone=False)
            session.keys("Return")
            session.show("the rate editor again", EDITOR_SIZE, alone=False)
            shipped = open(args.rates, "rb").read().split(b"\r\n")
            with open(os.path.join(session.folder, "Change.txt"), "rb") as f:
                if f.read() != open(args.rates, "rb").read():
                    raise Failed("Change.txt was written before the save")
            session.keys("ctrl+s")
            expected = b"".join(SAVED.get(row, shipped[row - 1]) + b"\r\n"
                                for row in range(1, 20))

            def saved():
                with open(os.path.join(session.folder, "Change.txt"), "rb") as f:
                    data = f.read()
                return data == expected or NotYet(data)
            wait_for("the saved rates", saved)
            if Handler.requests != [PATH]:
                raise Failed("the server saw %r" % Handler.requests)
            print("downloaded from %s, saved: %s" % (address, expected.split(b"\r\n")))
            session.keys("alt+q")
            session.show("the main window back", MAIN_SIZE, alone=False)
        except Failed:
            sys.stderr.write(session.log())
            raise
        finally:
            session.close()
            server.shutdown()
            server.server_close()


def main():
    return xserver.test_main(run, __doc__)


if __name__ == "__main__":
    sys.exit(main())
