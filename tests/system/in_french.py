#!/usr/bin/python3
"""The real program as a French desktop runs it, read through its accessibility interface.

Generates the fr_FR.UTF-8 locale into a private folder (LOCPATH: the machine's own locales stay as
they are), starts a private Xvfb and a private D-Bus session with its accessibility bus (AT-SPI),
then the program in a scratch folder with the default rates under LANG=fr_FR.UTF-8. It is driven
by its own access keys and clicks on its keys (XTest); what it shows is read as a screen reader
reads it: the accessible names of its controls, which for a value label are its text.

  --case locale            on the euro panel: the readout shows "0," at opening, the decimal key
                           is captioned ",", and after 1 , 5 the readout shows "1,5" and the rows
                           the amount's equivalents with a comma ("9,839355" francs)
  --case no-print-module   the program runs from a copy without its print module beside it: the
                           print sheet's "Imprimer" reports "Erreur numéro 482 ." once, the euro
                           panel comes back with its amount, and the program goes on to its end

Exits 77 only when a tool it needs is not installed (each named with its Debian package).
    tests/system/in_french.py --program build/release/quorvel --rates data/Change.txt --case locale
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import MAIN_SIZE, SCREEN, SKIPPED, Failed, NotYet, press_keys, px, wait_for  # noqa: E402

LOCALE = "fr_FR.UTF-8"
ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT_PATH = "/org/a11y/atspi/accessible/root"
PANEL_SIZE = (6765, 6900)
SHEET_SIZE = (5685, 7320)
# The euro panel's keys in twips of its client area: left, top (each 435 x 435).
PANEL_KEYS = {"1": (240, 3660), "5": (780, 3120), "decimal": (1320, 4200)}
# What the euro panel shows for 1,5 euro with the default rates: a row's description is its
# currency caption.
ROWS_FOR_ONE_AND_A_HALF = {"FFR - Franc": "9,839355", "USD - Dollar": "1,76835",
                           "100 DEM - D Mark": "0,02933745", "1000 ITL - Lire": "2,904405"}


def missing_tools():
    import importlib.util
    wanted = [("Xvfb", "xvfb"), ("dbus-daemon", "dbus-daemon"), ("localedef", "libc-bin")]
    missing = ["%s (Debian package %s)" % (tool, package) for tool, package in wanted
               if shutil.which(tool) is None]
    if not os.path.exists("/usr/share/i18n/locales/fr_FR"):
        missing.append("the fr_FR locale source (Debian package locales)")
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        missing.append("the accessibility bus (Debian package at-spi2-core)")
    if importlib.util.find_spec("dbus") is None:
        missing.append("D-Bus for Python (Debian package python3-dbus)")
    return missing


class Session(xserver.Session):
    """The private X server, D-Bus session and accessibility bus, and the program in them."""

    def __init__(self, args, scratch):
        self.args, self.scratch = args, scratch
        for sub in ("home", "runtime", "data", "locales"):
            os.makedirs(os.path.join(scratch, sub), mode=0o700)
        self.locales = os.path.join(scratch, "locales")
        built = subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8",
                                os.path.join(self.locales, LOCALE)],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if not os.path.isfile(os.path.join(self.locales, LOCALE, "LC_NUMERIC")):
            raise Failed("localedef did not make %s: %s" % (LOCALE, built.stdout.decode()))
        super().__init__()
        # Everything of the session lives in the scratch folder, the services it starts too.
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("LC_", "DBUS_", "XDG_", "QT_", "WAYLAND"))
                    and k not in ("LANG", "LANGUAGE", "LOCPATH")}
        self.env.update(DISPLAY=self.server.name, HOME=os.path.join(scratch, "home"),
                        XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"))
        self.start_session_bus()

    def start_session_bus(self):
        import dbus
        address = "unix:path=" + os.path.join(self.scratch, "runtime", "bus")
        read_end, write_end = os.pipe()
        self.start_process(["dbus-daemon", "--session", "--nofork", "--address=" + address,
                            "--print-address=%d" % write_end], env=self.env,
                           pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                           stderr=open(os.path.join(self.scratch, "dbus.log"), "wb"))
        os.close(write_end)
        with os.fdopen(read_end) as printed:
            if not printed.readline().strip():
                raise Failed("the D-Bus session did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.session_bus = dbus.bus.BusConnection(address)
        # The accessibility bus, started before the program so that it finds it as it starts.
        a11y = self.session_bus.get_object("org.a11y.Bus", "/org/a11y/bus")
        self.a11y = dbus.bus.BusConnection(a11y.GetAddress(dbus_interface="org.a11y.Bus"))
        self.bus_daemon = self.a11y.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")

    def start_program(self, program):
        shutil.copyfile(self.args.rates, os.path.join(self.scratch, "data", "Change.txt"))
        env = dict(self.env, QT_QPA_PLATFORM="xcb", LANG=LOCALE, LC_ALL=LOCALE,
                   LOCPATH=self.locales, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   CUPS_SERVER=os.path.join(self.scratch, "no-cups-here"))
        self.log_path = os.path.join(self.scratch, "program.log")
        with open(self.log_path, "wb") as log:
            self.launch([program], cwd=os.path.join(self.scratch, "data"), env=env, stdout=log,
                        stderr=subprocess.STDOUT)
        self.connection = wait_for("the program on the accessibility bus", self.own_connection)
        # The C library maps the files of the locale it runs under.
        numeric = os.path.join(self.locales, LOCALE, "LC_NUMERIC")
        with open("/proc/%d/maps" % self.process.pid) as maps:
            if numeric not in maps.read():
                raise Failed("the program does not run under %s: %s is not mapped" % (LOCALE,
                                                                                    numeric))

    def own_connection(self):
        self.alive()
        names = self.bus_daemon.ListNames(dbus_interface="org.freedesktop.DBus")
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                pid = self.bus_daemon.GetConnectionUnixProcessID(
                    name, dbus_interface="org.freedesktop.DBus")
            except Exception:
                continue
            if pid == self.process.pid and self.has_root(name):
                return name
        return NotYet(sorted(str(n) for n in names))

    def has_root(self, name):
        try:
            self.accessible(name, ROOT_PATH).GetRoleName()
            return True
        except Exception:
            return False

    def close(self):
        super().close()
        reap_descendants()

    # Reading through accessibility.

    def accessible(self, name, path):
        import dbus
        return dbus.Interface(self.a11y.get_object(name, path, introspect=False), ACCESSIBLE)

    def controls(self):
        """Every accessible object of the program, in its windows as Qt lists them: (role, name,
        description)."""
        import dbus
        found = []

        def visit(name, path, depth):
            node = self.a11y.get_object(name, path, introspect=False)
            properties = dbus.Interface(node, "org.freedesktop.DBus.Properties")
            accessible = dbus.Interface(node, ACCESSIBLE)
            found.append((str(accessible.GetRoleName()),
                          str(properties.Get(ACCESSIBLE, "Name")),
                          str(properties.Get(ACCESSIBLE, "Description"))))
            if depth < 4:
                for child_name, child_path in accessible.GetChildren():
                    visit(str(child_name), str(child_path), depth + 1)

        visit(self.connection, ROOT_PATH, 0)
        return found

    def top_levels(self):
        """The program's windows as its accessible application lists them: (role, name)."""
        import dbus
        found = []
        for name, path in self.accessible(self.connection, ROOT_PATH).GetChildren():
            node = self.a11y.get_object(str(name), str(path), introspect=False)
            properties = dbus.Interface(node, "org.freedesktop.DBus.Properties")
            found.append((str(dbus.Interface(node, ACCESSIBLE).GetRoleName()),
                          str(properties.Get(ACCESSIBLE, "Name"))))
        return found

    def value_of(self, row):
        """The texts of the value labels described as `row` (the program's row captions)."""
        return [name for role, name, description in self.controls()
                if role == "label" and description == row]

    def await_value(self, row, expected):
        def shown():
            values = self.value_of(row)
            return values if values == [expected] else NotYet(values)
        wait_for('"%s" as %s' % (expected, row), shown)
        print('%s: "%s"' % (row, expected))

    # The windows on the X server.

    def choose(self, combo, entry):
        """Opens a popup of the main window with its access key and chooses an entry by its
        letter."""
        self.press(combo)
        wait_for("the popup of " + combo,
                 lambda: any(popup for _, _, popup in self.windows()) or NotYet(self.windows()))
        press_keys(self.x, entry)

    def click_key(self, key):
        left, top = PANEL_KEYS[key]
        geometry = self.window.get_geometry()
        x = geometry.x + px(left + 435 // 2)
        y = geometry.y + px(top + 435 // 2)
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        xtest.fake_input(self.x, X.MotionNotify, x=SCREEN[0] - 1, y=SCREEN[1] - 1)
        self.x.sync()

def open_euro_panel(session):
    session.show("the main window", MAIN_SIZE)
    session.choose("alt+o", "e")
    session.show("the euro panel", PANEL_SIZE, "Euro")


def check_locale(session):
    session.start_program(session.args.program)
    open_euro_panel(session)
    session.await_value("EUR - Euro", "0,")
    # A frame named by its title, alone: the main window gone, and nothing of the popups' host.
    wait_for("the euro panel alone on the bus, a frame named Euro",
             lambda: (session.top_levels() == [("frame", "Euro")], session.top_levels()))
    print('on the bus: one frame, "Euro"')
    decimal = [name for role, name, _ in session.controls() if role == "push button"
               and name in (",", ".")]
    if decimal != [","]:
        raise Failed("the decimal key is captioned %r, not ','" % decimal)
    print('the decimal key: ","')
    for key in ("1", "decimal", "5"):
        session.click_key(key)
    session.await_value("EUR - Euro", "1,5")
    for row, expected in ROWS_FOR_ONE_AND_A_HALF.items():
        session.await_value(row, expected)
    session.quit_to_the_end()


def check_no_print_module(session):
    # The program alone in a folder of its own, as a copy without its print module runs.
    folder = os.path.join(session.scratch, "bin")
    os.mkdir(folder)
    program = os.path.join(folder, "quorvel")
    shutil.copy2(session.args.program, program)
    session.start_program(program)
    open_euro_panel(session)
    session.click_key("5")
    session.await_value("EUR - Euro", "5,")
    session.press("alt+i")
    session.show("the print sheet", SHEET_SIZE, "Impression")
    session.press("alt+i")
    box = wait_for("the error report", lambda: next(
        (w for w, n, popup in session.windows() if n == "Erreur" and not popup),
        NotYet([(n, p) for _, n, p in session.windows()])))
    session.window = box
    texts = [name for role, name, _ in session.controls() if role == "label"
             and name.startswith("Erreur")]
    if texts != ["Erreur numéro 482 ."]:
        raise Failed("the report says %r, not 'Erreur numéro 482 .'" % texts)
    print('reported: "%s"' % texts[0])
    session.press("Return")
    # The report comes before the sheet goes back, so a second one would keep the panel away.
    session.show("the euro panel after the report", PANEL_SIZE, "Euro")
    session.await_value("EUR - Euro", "5,")
    session.quit_to_the_end()


def reap_descendants():
    """Ends what the session's services left behind: as a subreaper this process inherits them."""
    deadline = time.monotonic() + 5
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid:
            continue
        if time.monotonic() > deadline:
            for child in children():
                os.kill(child, signal.SIGKILL)
            deadline = time.monotonic() + 5
        time.sleep(0.05)


def children():
    own = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == own:
                found.append(int(entry))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    parser.add_argument("--case", required=True, choices=["locale", "no-print-module"])
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.rates = os.path.abspath(args.rates)
    missing = missing_tools()
    if missing:
        print("SKIP: not installed: " + "; ".join(missing))
        return SKIPPED
    # The session's services (the accessibility bus and its registry) are started by the bus
    # daemon; when it ends they come back to this process, which ends them.
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    scratch = tempfile.mkdtemp(prefix="quorvel-french-")
    session = None
    try:
        session = Session(args, scratch)
        (check_locale if args.case == "locale" else check_no_print_module)(session)
    except Failed as failure:
        print("FAIL:", failure)
        if session is not None and session.process is not None:
            print(session.log())
        return 1
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print("PASSED")
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
