#!/usr/bin/python3
"""Monkey test of the real program under a private Xvfb.

Starts the program in a scratch folder with the default rates and sends it random clicks and key
presses on its windows, popups, menus and message boxes for a bounded time. All along it checks
that the process is alive (or ended by its own "Quitter" with status 0, then starts it again),
that exactly one of its windows is visible between events, that no message box keeps coming
back, and that "Change.txt" is always a whole rates file: nineteen lines, each a rate text the
editor can write, CR LF after each. The seed is printed so a failure can be replayed:
    tests/system/monkey.py --program build/release/quorvel --rates data/Change.txt --seed N
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, error
from Xlib import protocol
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import Failed, NotYet, press_keys, wait_for, window_name  # noqa: E402

RATES_FILE = re.compile(rb"\A(?:[0-9.E+-]*\r\n){19}\Z")
BOX_TITLES = {"Erreur", "ATTENTION"}
# What settle() sees once the program has ended.
ENDED = object()
ACCESS_KEYS = "comqieapfdr"
# The typed keys that click on-screen keys, on the main row of an English keyboard (Shift gives
# "+" and "*") and on the numeric keypad, which the monkey turns on.
TYPED_KEYS = ([str(d) for d in range(10)] + ["KP_%d" % d for d in range(10)] +
              ["comma", "period", "KP_Decimal", "Escape", "Delete", "shift+equal", "minus",
               "shift+8", "x", "slash", "equal", "KP_Add", "KP_Subtract", "KP_Multiply",
               "KP_Divide", "KP_Enter", "Return"])


class Monkey(xserver.Session):
    def __init__(self, args):
        super().__init__()
        self.args = args
        self.random = random.Random(args.seed)
        self.folder = tempfile.mkdtemp(prefix="quorvel-monkey-")
        shutil.copyfile(args.rates, os.path.join(self.folder, "Change.txt"))
        self.env = dict(os.environ, DISPLAY=self.server.name, QT_QPA_PLATFORM="xcb",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        CUPS_SERVER=os.path.join(self.folder, "no-cups-here"),
                        XDG_RUNTIME_DIR=self.folder)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.events = 0
        self.starts = 0
        self.box_streak = 0

    def prepare(self):
        # The numeric keypad gives digits, as on a desktop with Num Lock on.
        self.press("Num_Lock")
        self.pid_atom = self.x.intern_atom("_NET_WM_PID")
        self.protocols_atom = self.x.intern_atom("WM_PROTOCOLS")
        self.delete_atom = self.x.intern_atom("WM_DELETE_WINDOW")

    def start(self):
        # The program writes into its own copy of the log's descriptor.
        with open(os.path.join(self.folder, "program.log"), "ab") as log:
            self.launch([self.args.program], cwd=self.folder, env=self.env,
                        stdout=subprocess.DEVNULL, stderr=log)
        self.starts += 1
        try:
            wait_for("the main window", lambda: self.windows()[0], 20)
        except Failed as failure:
            self.fail(str(failure))

    def fail(self, why):
        print("FAILED after %d events (seed %d): %s" % (self.events, self.args.seed, why))
        if self.process and self.process.poll() is None:
            self.process.kill()
        with open(os.path.join(self.folder, "program.log"), "rb") as log:
            err = log.read().decode(errors="replace")
        lines = [line for line in err.splitlines() if "XDG_RUNTIME_DIR" not in line]
        if lines:
            print("\n".join(lines[:120]))
        sys.exit(1)

    def windows(self):
        """The program's visible windows: (tool windows, message boxes, popups), each (window, name)."""
        tools, boxes, popups = [], [], []
        try:
            for window, name, is_popup in super().windows():
                if is_popup:
                    popups.append((window, name))
                elif name in BOX_TITLES:
                    boxes.append((window, name))
                else:
                    tools.append((window, name))
        except error.ConnectionClosedError:
            self.fail("lost the X server")
        return tools, boxes, popups

    def check_rates(self):
        with open(os.path.join(self.folder, "Change.txt"), "rb") as f:
            data = f.read()
        if not RATES_FILE.match(data):
            self.fail("Change.txt is not a whole rates file: %r" % data[:200])

    def settle(self):
        """Waits until exactly one tool window is visible and gives the windows; None once the
        program has ended."""
        def settled():
            if self.process.poll() is not None:
                return ENDED
            tools, boxes, popups = self.windows()
            if len(tools) == 1 or (boxes and len(tools) <= 1):
                return tools, boxes, popups
            if not tools:
                self.restore_minimised()
            return NotYet("%d windows visible: %s" % (len(tools), [n for _, n in tools]))
        try:
            state = wait_for("exactly one window", settled, 3, every=0.01)
        except Failed as failure:
            self.fail(str(failure))
        return None if state is ENDED else state

    def restore_minimised(self):
        """The calculator's "Reduire" minimises it; bring it back as a user would."""
        restored = False
        for window in self.root.query_tree().children:
            try:
                pid = window.get_full_property(self.pid_atom, X.AnyPropertyType)
                if pid is not None and pid.value[0] == self.process.pid and \
                        window_name(self.x, window) == "Calculette" and \
                        window.get_attributes().map_state != X.IsViewable:
                    window.map()
                    restored = True
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                continue
        self.x.sync()
        return restored

    def press(self, combo):
        """A key or a combination such as "alt+o", pressed and released through XTest."""
        press_keys(self.x, combo)

    def click(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def ask_to_close(self, window):
        message = protocol.event.ClientMessage(
            window=window, client_type=self.protocols_atom,
            data=(32, [self.delete_atom, X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.x.sync()

    def act(self, tools, boxes, popups):
        r = self.random
        if boxes:
            self.box_streak += 1
            if self.box_streak > 60:
                self.fail("a message box keeps coming back: %s" % boxes[0][1])
            self.press(r.choice(["Return", "Escape", "space", "alt+o", "alt+n", "Tab"]))
            return
        self.box_streak = 0
        if popups:
            self.press(r.choice(["Down", "Down", "Up", "Return", "Return", "Escape"]))
            return
        window = tools[0][0]
        choice = r.random()
        if choice < 0.02:
            # The desktop asks the window to close (Alt+F4 under a window manager): the windows
            # have no close box and must stay.
            self.ask_to_close(window)
        elif choice < 0.6:
            try:
                g = window.get_geometry()
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                return
            self.click(g.x + r.randrange(max(1, g.width)), g.y + r.randrange(max(1, g.height)))
        elif choice < 0.74:
            self.press("alt+" + r.choice(ACCESS_KEYS))
        elif choice < 0.8:
            # Two access keys at once: each clicks its button a moment after its key, so the
            # second click lands while the first one's popup, box or next window is opening.
            self.press("alt+" + r.choice(ACCESS_KEYS))
            self.press("alt+" + r.choice(ACCESS_KEYS))
        elif choice < 0.9:
            self.press(r.choice(["Tab", "space", "Return", "Escape", "1", "5", "0", "Down"]))
        else:
            self.press(r.choice(TYPED_KEYS))
        # Let the program handle the event before the windows are looked at again.
        time.sleep(0.005)

    def run(self):
        print("monkey: seed %d, %d s, display %s" % (self.args.seed, self.args.seconds,
                                                      self.server.name))
        self.prepare()
        self.start()
        deadline = time.monotonic() + self.args.seconds
        while time.monotonic() < deadline:
            state = self.settle()
            if state is None:
                code = self.process.wait()
                if code != 0:
                    self.fail("the program ended with status %d" % code)
                self.start()  # it was ended by the main window's "Quitter"
                continue
            self.check_rates()
            self.act(*state)
            self.events += 1
        self.check_rates()
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()
        print("monkey: %d events, %d starts, no fault found" % (self.events, self.starts))

    def close(self):
        super().close()
        shutil.rmtree(self.folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    parser.add_argument("--seconds", type=int, default=120)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.rates = os.path.abspath(args.rates)
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1 << 31)
    monkey = Monkey(args)
    try:
        monkey.run()
    finally:
        monkey.close()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    main()
