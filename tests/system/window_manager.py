#!/usr/bin/python3
"""The real program's windows as a window manager frames them, or as Xvfb shows them without one.

Starts a private Xvfb, with or without a window manager (xfwm4 with its compositor off; run this
script inside a D-Bus session of its own, as dbus-run-session gives), then the program in a scratch
folder with the default rates, and opens every window through its own access keys. On each it
checks:
  - that it is centred on the 1024 x 768 screen counting its frame, read from _NET_FRAME_EXTENTS
    (within 1 pixel under the window manager; exactly, as always, without one);
  - under the window manager, that a tool window has a title bar whose hints allow no close,
    minimise or maximise button (_MOTIF_WM_HINTS, _NET_WM_ALLOWED_ACTIONS), and that the main
    window has neither caption nor frame;
  - that a close request from the desktop (WM_DELETE_WINDOW, and _NET_CLOSE_WINDOW through the
    window manager) is refused: once the program has answered pings sent after the request (so
    it has read and handled it), the window has not been unmapped and stays, alone.
Under the window manager "&Reduire" must also minimise the calculator, with its title as icon
name, and the window manager bring it back in its place. A screenshot of the screen with the euro panel goes to --out.
Usage: window_manager.py --program P --rates Change.txt --out FOLDER [--window-manager xfwm4]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, error
from Xlib import protocol
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import SCREEN, Failed, press_keys, wait_for  # noqa: E402

# The main window has no caption; Qt names it after the program for the window manager.
MAIN = "quorvel"
# _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
MWM_HINTS_FUNCTIONS = 1 << 0
MWM_HINTS_DECORATIONS = 1 << 1
MWM_FUNC_ALL = 1 << 0
MWM_FUNC_MINIMIZE = 1 << 3
MWM_FUNC_MAXIMIZE = 1 << 4
MWM_FUNC_CLOSE = 1 << 5
ICONIC_STATE = 3
NORMAL_STATE = 1


class Session(xserver.Session):
    def __init__(self, args, scratch):
        self.args = args
        self.scratch = scratch
        self.managed = args.window_manager == "xfwm4"
        super().__init__(log=open(os.path.join(scratch, "xvfb.log"), "wb"))
        self.env = dict(os.environ, DISPLAY=self.server.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.atoms = {}
        self.ping_stamp = 0
        self.watched = None
        if self.managed:
            self.start_window_manager()

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.x.intern_atom(name)
        return self.atoms[name]

    def start_window_manager(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise Failed("no D-Bus session: run this test under dbus-run-session")
        # No accessibility bus for the window manager: it would start daemons of its own.
        env = dict(self.env, NO_AT_BRIDGE="1")
        log = open(os.path.join(self.scratch, "xfwm4.log"), "wb")
        self.wm = self.start_process(["xfwm4", "--compositor=off"], env=env, stdout=log,
                                     stderr=subprocess.STDOUT)

        def running():
            if self.wm.poll() is not None:
                raise Failed("xfwm4 ended with status %d" % self.wm.returncode)
            check = self.root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"),
                                                X.AnyPropertyType)
            return check is not None
        wait_for("xfwm4 to manage the screen", running)
        print("xfwm4 manages %s" % self.server.name)

    def start_program(self):
        folder = os.path.join(self.scratch, "data")
        os.mkdir(folder, 0o700)
        shutil.copyfile(self.args.rates, os.path.join(folder, "Change.txt"))
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(self.env, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
                   HOME=self.scratch, CUPS_SERVER=os.path.join(self.scratch, "no-cups-here"))
        # The program stays out of the window manager's D-Bus session, as on a plain X server.
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.log = open(os.path.join(self.scratch, "program.log"), "wb")
        self.launch([os.path.abspath(self.args.program)], cwd=folder, env=env, stdout=self.log,
                    stderr=subprocess.STDOUT)

    # The program's windows -------------------------------------------------------------------

    def property(self, window, name):
        try:
            prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        except (error.BadWindow, error.BadDrawable, error.BadMatch):
            return None
        return None if prop is None else list(prop.value) if not isinstance(
            prop.value, (bytes, str)) else prop.value

    def name_of(self, window):
        name = self.property(window, "_NET_WM_NAME")
        if isinstance(name, bytes):
            return name.decode("utf-8", "replace")
        return name or ""

    def clients(self):
        """Top-level client windows of the program (mapped or not): under a window manager they
        are the children of its frames."""
        found = []
        def visit(window, depth):
            try:
                children = window.query_tree().children
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                return
            for child in children:
                pid = self.property(child, "_NET_WM_PID")
                if pid and pid[0] == self.process.pid:
                    found.append(child)
                elif depth < 2:
                    visit(child, depth + 1)
        visit(self.root, 0)
        return found

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except (error.BadWindow, error.BadDrawable, error.BadMatch):
            return False

    def shown(self):
        return [w for w in self.clients() if self.viewable(w)]

    def popup_open(self):
        for window in self.root.query_tree().children:
            try:
                attributes = window.get_attributes()
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                continue
            if attributes.override_redirect and attributes.map_state == X.IsViewable:
                pid = self.property(window, "_NET_WM_PID")
                if pid and pid[0] == self.process.pid:
                    return True
        return False

    def alive(self):
        if self.process.poll() is not None:
            raise Failed("the program ended with status %d" % self.process.returncode)

    def await_window(self, caption, seconds=15):
        """Waits until the program shows exactly one window, captioned `caption`."""
        def single():
            self.alive()
            shown = self.shown()
            if len(shown) == 1 and self.name_of(shown[0]) == caption and not self.popup_open():
                return shown[0]
            return None
        window = wait_for('the window "%s" alone' % caption, single, seconds)
        # The window manager frames and places a new window in the moments after it maps: wait
        # until its place holds still for a quarter of a second.
        last, since = None, time.monotonic()
        while time.monotonic() - since < 0.25:
            place = self.outer(window)
            if place != last:
                last, since = place, time.monotonic()
            time.sleep(0.02)
        return window

    # Geometry and hints ----------------------------------------------------------------------

    def extents(self, window):
        """Frame extents left, right, top, bottom (none without a window manager)."""
        value = self.property(window, "_NET_FRAME_EXTENTS")
        return tuple(value) if value else (0, 0, 0, 0)

    def outer(self, window):
        """x, y, width, height of the window with its frame, on the screen."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        left, right, top, bottom = self.extents(window)
        return (-origin.x - left, -origin.y - top, geometry.width + left + right,
                geometry.height + top + bottom)

    def check_centred(self, window, what):
        x, y, width, height = self.outer(window)
        expected = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
        slack = 1 if self.managed else 0
        if abs(x - expected[0]) > slack or abs(y - expected[1]) > slack:
            raise Failed("%s: outer %dx%d at %d,%d, centred would be %d,%d (frame %s)"
                          % (what, width, height, x, y, expected[0], expected[1],
                             self.extents(window)))
        print("%s: outer %dx%d at %d,%d, frame %s: centred" % (what, width, height, x, y,
                                                            self.extents(window)))
        return (x, y)

    def check_title_bar(self, window, what):
        if not self.managed:
            return
        left, right, top, bottom = self.extents(window)
        if top <= bottom:
            raise Failed("%s has no title bar: frame %s" % (what, self.extents(window)))
        hints = self.property(window, "_MOTIF_WM_HINTS") or []
        if len(hints) < 2 or not hints[0] & MWM_HINTS_FUNCTIONS:
            raise Failed("%s sets no Motif functions: %s" % (what, hints))
        refused = hints[1] & (MWM_FUNC_ALL | MWM_FUNC_CLOSE | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)
        if refused:
            raise Failed("%s allows close, minimise or maximise: Motif functions %#x"
                          % (what, hints[1]))
        allowed = {self.x.get_atom_name(a) for a in self.property(window, "_NET_WM_ALLOWED_ACTIONS") or []}
        buttons = allowed & {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                             "_NET_WM_ACTION_MAXIMIZE_VERT"}
        if buttons:
            raise Failed("%s: xfwm4 allows %s" % (what, sorted(buttons)))
        print("%s: title bar of %d px, no close, minimise or maximise (Motif functions %#x)"
              % (what, top, hints[1]))

    def check_no_frame(self, window, what):
        if not self.managed:
            return
        if self.extents(window) != (0, 0, 0, 0):
            raise Failed("%s has a frame: %s" % (what, self.extents(window)))
        hints = self.property(window, "_MOTIF_WM_HINTS") or []
        if len(hints) < 3 or not hints[0] & MWM_HINTS_DECORATIONS or hints[2] != 0:
            raise Failed("%s asks for decorations: Motif hints %s" % (what, hints))
        # What xfwm4 drew around it: its frame window has exactly the client's size.
        parent = window.query_tree().parent
        own, framed = window.get_geometry(), parent.get_geometry()
        if (framed.width, framed.height) != (own.width, own.height):
            raise Failed("%s: xfwm4's frame is %dx%d around %dx%d"
                          % (what, framed.width, framed.height, own.width, own.height))
        print("%s: no caption, no frame" % what)

    # Input -----------------------------------------------------------------------------------

    def press(self, window, *combos):
        for combo in combos:
            try:
                window.set_input_focus(X.RevertToParent, X.CurrentTime)
            except (error.BadWindow, error.BadMatch):
                pass
            self.x.sync()
            time.sleep(0.05)
            press_keys(self.x, combo)
            time.sleep(0.05)

    def choose(self, window, button, entry):
        """Opens a main-window popup by its access key and chooses an entry by its own."""
        self.press(window, button)
        wait_for("the popup of " + button, self.popup_open)
        codes = self.x.keysym_to_keycode(XK.string_to_keysym(entry))
        xtest.fake_input(self.x, X.KeyPress, codes)
        xtest.fake_input(self.x, X.KeyRelease, codes)
        self.x.sync()

    def send_to(self, target, window, message_type, data, mask=0):
        event = protocol.event.ClientMessage(window=window, client_type=self.atom(message_type),
                                             data=(32, (data + [0] * 5)[:5]))
        target.send_event(event, event_mask=mask)
        self.x.sync()

    def pings(self, window, seconds=10):
        """Sends the program a _NET_WM_PING for `window` and waits for its answer, which Qt sends
        to the root window as soon as it reads the ping: everything sent to the program before
        the ping has been read by then."""
        self.ping_stamp += 1
        stamp = self.ping_stamp
        self.send_to(window, window, "WM_PROTOCOLS", [self.atom("_NET_WM_PING"), stamp, window.id])
        self.events_until("the answer to a ping",
                          lambda event: self.is_pong(event, window, stamp), seconds)

    def is_pong(self, event, window, stamp=None):
        """Whether an event is the program's answer to a ping: with `stamp`, to this test's ping
        of that stamp for `window`; without one, to a ping of someone else (the window manager,
        whose pings carry its server time, never one of this test's small stamps)."""
        if event.type != X.ClientMessage or event.window != self.root:
            return False
        if event.client_type != self.atom("WM_PROTOCOLS"):
            return False
        data = event.data[1]
        if data[0] != self.atom("_NET_WM_PING"):
            return False
        if stamp is None:
            return data[1] > self.ping_stamp
        return data[1] == stamp and data[2] == window.id

    def events_until(self, what, found, seconds=10):
        """Reads the events selected on this connection until one satisfies `found`; fails at
        once when the window whose structure is watched is unmapped or destroyed."""
        deadline = time.monotonic() + seconds
        while True:
            while self.x.pending_events():
                event = self.x.next_event()
                if self.watched and event.type in (X.UnmapNotify, X.DestroyNotify) and \
                        event.window == self.watched[0]:
                    raise Failed("%s was %s while waiting for %s" % (
                        self.watched[1], "unmapped" if event.type == X.UnmapNotify else
                        "destroyed", what))
                if found(event):
                    return
            self.alive()
            if time.monotonic() > deadline:
                raise Failed("timed out waiting for " + what)
            time.sleep(0.01)

    def check_close_refused(self, window, what):
        before = self.outer(window)
        # The window's own structure events tell of an unmap or a destruction; the program's
        # answers to pings arrive on the root window.
        self.watched = (window, what)
        window.change_attributes(event_mask=X.StructureNotifyMask)
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()
        self.send_to(window, window, "WM_PROTOCOLS",
                     [self.atom("WM_DELETE_WINDOW"), X.CurrentTime])
        if self.managed:
            # A pager's request (source 2), which xfwm4 turns into WM_DELETE_WINDOW followed by
            # a ping of its own: the program's answer to that ping says it has read the request.
            self.send_to(self.root, window, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2],
                         X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            self.events_until("the answer to xfwm4's ping after its close request",
                              lambda event: self.is_pong(event, window))
        # Qt reads the requests in a batch and delivers the close events after it: two more
        # pings, each sent once the previous one has been answered, are read after the close
        # events of every request above have been handled; a window closed by them is unmapped
        # before the answers come.
        self.pings(window)
        self.pings(window)
        window.change_attributes(event_mask=0)
        self.root.change_attributes(event_mask=0)
        self.x.sync()
        self.watched = None
        self.alive()
        shown = self.shown()
        if shown != [window]:
            raise Failed("%s: after a close request %d windows are shown" % (what, len(shown)))
        if self.outer(window) != before:
            raise Failed("%s moved on a close request" % what)
        print("%s: close requests read and refused" % what)

    def wm_state(self, window):
        value = self.property(window, "WM_STATE")
        return value[0] if value else None

    def check_minimise_and_restore(self, window, what):
        place = self.outer(window)
        self.press(window, "alt+p")
        wait_for("the Programme menu", self.popup_open)
        self.press(window, "r")
        wait_for("%s minimised" % what,
                 lambda: self.wm_state(window) == ICONIC_STATE and not self.viewable(window))
        hidden = {self.x.get_atom_name(a) for a in self.property(window, "_NET_WM_STATE") or []}
        if "_NET_WM_STATE_HIDDEN" not in hidden:
            raise Failed("%s minimised without _NET_WM_STATE_HIDDEN: %s" % (what, hidden))
        # A task bar names a minimised window by its icon name: the window's title.
        icon_name = self.property(window, "_NET_WM_ICON_NAME")
        if isinstance(icon_name, bytes):
            icon_name = icon_name.decode("utf-8", "replace")
        if icon_name != self.name_of(window):
            raise Failed("%s minimised has the icon name %r, not its title %r"
                          % (what, icon_name, self.name_of(window)))
        print("%s: minimised by Reduire, icon name %r" % (what, icon_name))
        # Brought back as a taskbar does it: an activation request from a pager (source 2).
        self.send_to(self.root, window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0],
                     X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        wait_for("%s restored" % what,
                 lambda: self.wm_state(window) == NORMAL_STATE and self.viewable(window))
        self.alive()
        if self.outer(window) != place:
            raise Failed("%s restored at %s, minimised from %s" % (what, self.outer(window), place))
        print("%s: restored by the window manager in its place" % what)

    def screenshot(self, name):
        os.makedirs(self.args.out, exist_ok=True)
        path = os.path.join(self.args.out, name)
        subprocess.run(["import", "-silent", "-window", "root", path], env=self.env, check=True)
        print("screenshot: " + path)


def run(session):
    session.start_program()
    main = session.await_window(MAIN)
    session.check_centred(main, "main window")
    session.check_no_frame(main, "main window")
    session.check_close_refused(main, "main window")

    panels = [("e", "Euro"), ("f", "Franc"), ("d", "Dollar"), ("m", "Deutsche Mark")]
    for key, caption in panels:
        session.choose(main, "alt+o", key)
        panel = session.await_window(caption)
        what = "panel " + caption
        place = session.check_centred(panel, what)
        session.check_title_bar(panel, what)
        session.check_close_refused(panel, what)
        if key == "e":
            if session.managed:
                session.screenshot("panel-euro-xfwm4.png")
            session.press(panel, "alt+i")
            sheet = session.await_window("Impression")
            session.check_centred(sheet, "print sheet of the euro panel")
            session.check_title_bar(sheet, "print sheet of the euro panel")
            session.check_close_refused(sheet, "print sheet of the euro panel")
            session.press(sheet, "alt+a")
            panel = session.await_window(caption)
            if session.outer(panel)[:2] != place:
                raise Failed("the euro panel came back from its sheet at %s, not %s"
                              % (session.outer(panel)[:2], place))
        session.press(panel, "alt+q")
        main = session.await_window(MAIN)
        session.check_centred(main, "main window again")

    session.choose(main, "alt+c", "f")
    calculator = session.await_window("Calculette")
    session.check_centred(calculator, "calculator")
    session.check_title_bar(calculator, "calculator")
    session.check_close_refused(calculator, "calculator")
    if session.managed:
        session.check_minimise_and_restore(calculator, "calculator")
    session.press(calculator, "alt+p")
    wait_for("the Programme menu", session.popup_open)
    session.press(calculator, "q")
    main = session.await_window(MAIN)

    session.press(main, "alt+m")
    editor = session.await_window("Modification des taux de change")
    session.check_centred(editor, "rate editor")
    session.check_title_bar(editor, "rate editor")
    session.check_close_refused(editor, "rate editor")
    session.press(editor, "alt+i")
    sheet = session.await_window("Impression")
    session.check_centred(sheet, "print sheet of the editor")
    session.press(sheet, "alt+a")
    editor = session.await_window("Modification des taux de change")
    session.press(editor, "alt+q")
    main = session.await_window(MAIN)
    session.check_centred(main, "main window at the end")

    session.press(main, "alt+q")
    try:
        status = session.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failed("the program still runs 10 seconds after Quitter")
    if status != 0:
        raise Failed("the program ended with status %d" % status)
    print("Quitter ended the program with status 0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--window-manager", choices=["none", "xfwm4"], default="none")
    args = parser.parse_args()
    for command, package in [("Xvfb", "xvfb"), ("import", "imagemagick")] + (
            [("xfwm4", "xfwm4")] if args.window_manager == "xfwm4" else []):
        if shutil.which(command) is None:
            print("FAIL: %s is missing: install the Debian package %s" % (command, package))
            return 1
    scratch = tempfile.mkdtemp(prefix="quorvel-wm-")
    session = None
    try:
        session = Session(args, scratch)
        run(session)
    except Failed as failure:
        print("FAIL: %s" % failure)
        if session is not None and hasattr(session, "log"):
            session.log.flush()
            with open(os.path.join(scratch, "program.log"), "rb") as log:
                sys.stdout.write(log.read().decode(errors="replace")[-4000:])
        return 1
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print("window manager %s: all checks passed" % args.window_manager)
    return 0


if __name__ == "__main__":
    sys.exit(main())
