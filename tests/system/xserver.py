"""A private X server (Xvfb), the program's windows on it, XTest keys and the waits of the system
tests written in Python."""
import argparse
import os
import shutil
import subprocess
import sys
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest

# The private screen, in pixels.
SCREEN = (1024, 768)
# Names of the modifiers in key combinations: "alt+o", "shift+Tab".
MODIFIERS = {"alt": "Alt_L", "shift": "Shift_L", "ctrl": "Control_L"}
# The main window's client size, in twips.
MAIN_SIZE = (4590, 2100)
# What a test gives CTest when a tool it needs is not installed (SKIP_RETURN_CODE).
SKIPPED = 77


class Failed(Exception):
    """What a system test found wrong, or waited for in vain."""


def px(twips):
    """A length in twips as the program's pixels: 15 twips a pixel, rounded to the nearest."""
    return (twips + 7) // 15


class NotYet:
    """What the test of a wait gives while the awaited thing is not there: false, and it carries
    what the test saw instead, which the failure names."""

    def __init__(self, seen):
        self.seen = seen

    def __bool__(self):
        return False


def wait_for(what, test, seconds=15, every=0.05):
    """Calls `test` every `every` seconds until it gives something true, and returns that; fails
    after `seconds` with the last thing seen when the test gave a NotYet."""
    deadline = time.monotonic() + seconds
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            seen = "; last seen: %r" % (result.seen,) if isinstance(result, NotYet) else ""
            raise Failed("timed out waiting for " + what + seen)
        time.sleep(every)


def press_keys(connection, combo):
    """Presses a key or a combination such as "alt+o" through XTest, then releases it in reverse
    order, and waits until the server has the events."""
    codes = [connection.keysym_to_keycode(XK.string_to_keysym(MODIFIERS.get(name, name)))
             for name in combo.split("+")]
    for code in codes:
        xtest.fake_input(connection, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(connection, X.KeyRelease, code)
    connection.sync()


_atoms = {}


def _atom(connection, name):
    key = (id(connection), name)
    if key not in _atoms:
        _atoms[key] = connection.intern_atom(name)
    return _atoms[key]


def window_name(connection, window):
    """The window's title: _NET_WM_NAME in UTF-8, else WM_NAME, else empty."""
    prop = window.get_full_property(_atom(connection, "_NET_WM_NAME"),
                                    _atom(connection, "UTF8_STRING"))
    if prop is not None:
        value = prop.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
    name = window.get_wm_name()
    return name if isinstance(name, str) else ""


def program_windows(connection, root, pid):
    """The viewable top-level windows of the process `pid` (by _NET_WM_PID), and every viewable
    override-redirect window (Qt's popups carry no pid): (window, name, is a popup)."""
    pid_atom = _atom(connection, "_NET_WM_PID")
    found = []
    for window in root.query_tree().children:
        try:
            attributes = window.get_attributes()
            if attributes.map_state != X.IsViewable:
                continue
            owner = window.get_full_property(pid_atom, X.AnyPropertyType)
            if owner is None or owner.value[0] != pid:
                if not attributes.override_redirect:
                    continue
            found.append((window, window_name(connection, window),
                          bool(attributes.override_redirect)))
        except (error.BadWindow, error.BadDrawable, error.BadMatch):
            continue
    return found


def end_processes(processes):
    """Ends the processes that still run, the last started first: TERM, then KILL after 5 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class PrivateDisplay:
    """Xvfb with one screen of the given geometry, on a free display it picks itself.

    `name` is the value for DISPLAY. Usable in a with statement, which stops the server.
    """

    def __init__(self, geometry="1024x768x24", log=subprocess.DEVNULL):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", geometry, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as numbers:
            while not number.endswith(b"\n"):
                chunk = numbers.read(16)
                if not chunk:
                    self.server.wait()
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def close(self):
        self.server.terminate()
        self.server.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class Session:
    """A private X server of the size SCREEN, a connection to it, and the processes a test starts
    in it, the program among them (`process`, the last one started by launch()). close()
    ends them, the last started first, then the server."""

    def __init__(self, log=subprocess.DEVNULL):
        try:
            self.server = PrivateDisplay("%dx%dx24" % SCREEN, log=log)
        except RuntimeError as failure:
            raise Failed(str(failure))
        self.processes = [self.server.server]
        self.process = None
        self.x = wait_for("the X server", self._connect, 10)
        # Requests on a window that closed meanwhile fail on the server's side; that is expected.
        self.x.set_error_handler(lambda *args: None)
        self.root = self.x.screen().root

    def _connect(self):
        try:
            return display.Display(self.server.name)
        except Exception:
            return None

    def start_process(self, command, **popen):
        """Starts a process of the session (its display is the caller's to put in `env`)."""
        process = subprocess.Popen(command, **popen)
        self.processes.append(process)
        return process

    def launch(self, command, **popen):
        """Starts the program: a process of the session, the one whose windows are looked at."""
        self.process = self.start_process(command, **popen)
        return self.process

    def windows(self):
        """The program's viewable top-level windows and popups: (window, name, is a popup)."""
        return program_windows(self.x, self.root, self.process.pid)

    # The program's output goes to `log_path` where the test gives it one.
    log_path = None
    # The window show() found last, which press() gives the keyboard.
    window = None

    def log(self):
        """The end of the program's output."""
        if self.log_path is None or not os.path.exists(self.log_path):
            return ""
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")[-4000:]

    def alive(self):
        if self.process.poll() is not None:
            raise Failed("the program ended with status %d:\n%s" % (self.process.returncode,
                                                                    self.log()))

    def show(self, what, size=None, name=None, alone=True):
        """Waits until the program shows a window of that client size in twips and that title
        (either may be left out), alone on the screen or, with alone=False, beside others; gives
        it the keyboard and returns it."""
        def matches(window, title):
            if name is not None and title != name:
                return False
            if size is None:
                return True
            geometry = window.get_geometry()
            return (geometry.width, geometry.height) == (px(size[0]), px(size[1]))

        def found():
            self.alive()
            shown = self.windows()
            candidates = shown if not alone or len(shown) == 1 else []
            for window, title, popup in candidates:
                try:
                    if not popup and matches(window, title):
                        return window
                except (error.BadWindow, error.BadDrawable):
                    # Gone since it was listed (the window that closed as this one opened): the
                    # next look sees the windows as they are now.
                    return NotYet("a window gone between two requests")
            return NotYet([(title, popup) for _, title, popup in shown])
        self.window = wait_for(what + (" alone" if alone else ""), found)
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        return self.window

    def press(self, combo):
        """The key or combination on the window show() found last."""
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        press_keys(self.x, combo)

    def expect_end(self, after="Quitter"):
        """Waits for the program to end, with status 0, after the key just pressed."""
        try:
            status = self.process.wait(10)
        except subprocess.TimeoutExpired:
            raise Failed("the program still runs 10 seconds after " + after)
        if status != 0:
            raise Failed("the program ended with status %d:\n%s" % (status, self.log()))
        print("%s ended the program with status 0" % after)

    def quit_to_the_end(self, what="the main window"):
        """Quitter on the window shown, then Quitter on the main window it brings: the program
        ends, with status 0."""
        self.press("alt+q")
        self.show(what, MAIN_SIZE)
        self.press("alt+q")
        self.expect_end()

    def close(self):
        try:
            self.x.close()
        except Exception:
            pass  # a server that has already gone
        end_processes(self.processes)


def test_main(run, description, tools=(("Xvfb", "xvfb"),), options=()):
    """The command line of a system test: --program and --rates (made absolute), and `options`,
    (name, add_argument's keywords) pairs. Gives SKIPPED when one of `tools`, (command, Debian
    package) pairs, is not installed; 1 when run(args) fails, after printing why; else 0."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    for name, keywords in options:
        parser.add_argument(name, **keywords)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.rates = os.path.abspath(args.rates)
    missing = ["%s (Debian package %s)" % (tool, package)
               for tool, package in tools if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIPPED
    try:
        run(args)
    except Failed as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    return 0
