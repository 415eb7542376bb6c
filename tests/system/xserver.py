"""A private X server (Xvfb) and XTest keys for the system tests written in Python."""
import os
import subprocess

from Xlib import X, XK, error
from Xlib.ext import xtest

# Names of the modifiers in key combinations: "alt+o", "shift+Tab".
MODIFIERS = {"alt": "Alt_L", "shift": "Shift_L", "ctrl": "Control_L"}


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
