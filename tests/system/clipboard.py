#!/usr/bin/python3
"""The real program's figures in and out through the X clipboard, read and owned by another client.

Starts a private Xvfb and the program in a scratch folder with the default rates, under C.UTF-8
(a point as decimal separator), opens the euro panel with its access keys and types through XTest:

  - 1 2 . 5 then Ctrl+C: xclip, another X client, reads "12.5" from the CLIPBOARD;
  - xclip owns the CLIPBOARD with "1 234,50", then Ctrl+V in the panel and Ctrl+C again: the
    panel took the number as "1234.50" and hands back "1234.50";
  - a double click on the franc row: xclip reads the row's figure from the PRIMARY selection, the
    amount times the franc's rate;
  - xclip owns the CLIPBOARD but is stopped, so it never answers: Ctrl+V gives up after the
    toolkit's wait and pastes nothing, and the panel's keys then work as ever (Escape 7 Ctrl+C
    gives "7").

Exits 77 only when a tool it needs is not installed (each named with its Debian package).
    tests/system/clipboard.py --program build/release/quorvel --rates data/Change.txt
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
from xserver import PrivateDisplay, end_processes, press_keys, program_windows  # noqa: E402

SKIPPED = 77
FRANC_RATE = 6.55957
MAIN_SIZE = (4590, 2100)
PANEL_SIZE = (6765, 6900)
# The euro panel's first row, the franc's figure, in twips of its client area: left, top, width,
# height.
FRANC_ROW = (2040, 0, 1335, 315)
# The panel's title, beside the figures.
TITLE = (240, 720, 1515, 1455)


class Failed(Exception):
    pass


def px(twips):
    return (twips + 7) // 15


def wait_for(what, test, seconds=15):
    """Calls `test` until it gives something true; fails with the last thing it gave."""
    deadline = time.monotonic() + seconds
    while True:
        result, last = test()
        if result:
            return last
        if time.monotonic() > deadline:
            raise Failed("timed out waiting for %s; last seen: %r" % (what, last))
        time.sleep(0.05)


class Session:
    def __init__(self, args, scratch):
        self.scratch = scratch
        self.processes = []
        self.program = None
        self.log_path = os.path.join(scratch, "program.log")
        self.server = PrivateDisplay("1024x768x24")
        self.processes.append(self.server.server)
        try:
            self.start(args, scratch)
        except BaseException:
            self.close()
            raise

    def start(self, args, scratch):
        self.x = display.Display(self.server.name)
        self.x.set_error_handler(lambda *args: None)
        self.root = self.x.screen().root
        data = os.path.join(scratch, "data")
        os.makedirs(data, mode=0o700)
        shutil.copyfile(args.rates, os.path.join(data, "Change.txt"))
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("LC_", "DBUS_", "XDG_", "QT_", "WAYLAND"))
                    and k not in ("LANG", "LANGUAGE")}
        self.env.update(DISPLAY=self.server.name, HOME=scratch, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        XDG_RUNTIME_DIR=scratch, QT_QPA_PLATFORM="xcb")
        with open(self.log_path, "wb") as log:
            self.program = subprocess.Popen([os.path.abspath(args.program)], cwd=data,
                                            env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(self.program)

    def close(self):
        end_processes(self.processes)

    def show(self, what, size):
        """Waits until the program shows exactly one window, of that client size in twips, gives
        it the keyboard and returns it."""
        def alone():
            if self.program.poll() is not None:
                raise Failed("the program ended with %d" % self.program.returncode)
            shown = program_windows(self.x, self.root, self.program.pid)
            if len(shown) == 1 and not shown[0][2]:
                geometry = shown[0][0].get_geometry()
                if (geometry.width, geometry.height) == (px(size[0]), px(size[1])):
                    return shown[0][0], shown[0][0]
            return None, [(name, popup) for _, name, popup in shown]
        self.window = wait_for(what + " alone", alone)
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        return self.window

    def popup(self):
        def found():
            popups = [w for w, _, popup in program_windows(self.x, self.root, self.program.pid)
                      if popup]
            return bool(popups), None
        wait_for("a popup menu", found)

    def keys(self, *combos):
        for combo in combos:
            press_keys(self.x, combo)
            time.sleep(0.05)

    def click(self, window, twips, clicks=1):
        left, top, width, height = twips
        origin = window.translate_coords(self.root, 0, 0)
        x = -origin.x + px(left + width // 2)
        y = -origin.y + px(top + height // 2)
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        for _ in range(clicks):
            xtest.fake_input(self.x, X.ButtonPress, 1)
            xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def xclip(self, selection, text=None):
        """Reads a selection through xclip, or has xclip own it with `text` (xclip then serves it
        from a process of its own until another client takes the selection)."""
        if text is None:
            done = subprocess.run(["xclip", "-selection", selection, "-o"], env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
            return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else None
        owner = subprocess.Popen(["xclip", "-selection", selection, "-i", "-quiet"],
                                 env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.processes.append(owner)
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()
        wait_for("xclip to own the %s" % selection,
                 lambda: ((lambda read: (read == text, read))(self.xclip(selection))))
        return owner

    def clipboard_becomes(self, expected):
        return wait_for("the CLIPBOARD to hold %r" % expected,
                        lambda: ((lambda read: (read == expected, read))(self.xclip("clipboard"))))


def run(args):
    with tempfile.TemporaryDirectory(prefix="quorvel-clipboard-") as scratch:
        session = Session(args, scratch)
        try:
            session.show("the main window", MAIN_SIZE)
            session.keys("alt+o")
            session.popup()
            session.keys("e")
            panel = session.show("the euro panel", PANEL_SIZE)
            session.keys("1", "2", "period", "5", "ctrl+c")
            session.clipboard_becomes("12.5")
            print("copied from the panel: 12.5")

            session.xclip("clipboard", "1 234,50")
            session.keys("ctrl+v", "ctrl+c")
            session.clipboard_becomes("1234.50")
            print("pasted from xclip and copied back: 1234.50")

            session.click(panel, FRANC_ROW, clicks=2)

            def primary():
                read = session.xclip("primary")
                try:
                    return abs(float(read) - 1234.5 * FRANC_RATE) < 1e-3, read
                except (TypeError, ValueError):
                    return False, read
            figure = wait_for("the franc row in the PRIMARY selection", primary)
            print("selected row in the primary selection: %s" % figure)

            # An owner that never answers: the paste gives up after the toolkit's wait, and the
            # panel goes on with its entry as it was. A click beside the figures ends the
            # selection first, so that Ctrl+C copies the entry.
            session.click(panel, TITLE)
            owner = session.xclip("clipboard", "99")
            os.kill(owner.pid, signal.SIGSTOP)
            started = time.monotonic()
            session.keys("ctrl+v", "Escape", "7", "ctrl+c")
            os.kill(owner.pid, signal.SIGKILL)
            owner.wait()
            session.clipboard_becomes("7")
            print("a stopped owner's paste gave up after %.1f s; the panel went on"
                  % (time.monotonic() - started))
        except Failed:
            if os.path.exists(os.path.join(scratch, "program.log")):
                with open(os.path.join(scratch, "program.log"), "rb") as log:
                    sys.stderr.write(log.read().decode("utf-8", "replace"))
            raise
        finally:
            session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    args = parser.parse_args()
    missing = ["%s (Debian package %s)" % (tool, package)
               for tool, package in (("Xvfb", "xvfb"), ("xclip", "xclip"))
               if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIPPED
    try:
        run(args)
    except Failed as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
