#!/usr/bin/python3
"""The real program's figures in and out through the X clipboard, read and owned by another client.

Starts a private Xvfb and the program in a scratch folder with the default rates, under C.UTF-8
(a point as decimal separator), opens the euro panel with its access keys and types through XTest:

  - 1 2 . 5 then Ctrl+C: xclip, another X client, reads "12.5" from the CLIPBOARD;
  - xclip owns the CLIPBOARD with "1 234,50", then Ctrl+V in the panel and Ctrl+C again: the
    panel took the number as "1234.50" and hands back "1234.50"; an owner that has the text in
    Latin-1 only (STRING, with a no-break space) is read too;
  - a double click on the franc row: xclip reads the row's figure from the PRIMARY selection, the
    amount times the franc's rate;
  - an owner stopped for the whole wait: Ctrl+V, then a digit one second later, which the panel
    draws before the paste would give up; the paste is dropped, and the owner's answer once it
    goes on changes nothing;
  - an owner that answers 2 s after Ctrl+V: its number is pasted; with a digit typed after 1 s,
    the digit stays and the answer is dropped;
  - an owner that disappears while the paste waits: the desktop's beep at once, nothing changed;
  - an owner that never answers: the beep after the 5 s wait, nothing changed.

The beeps are the Bell requests the X server gets, seen through its RECORD extension.
Exits 77 only when a tool it needs is not installed (each named with its Debian package).
    tests/system/clipboard.py --program build/release/quorvel --rates data/Change.txt
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, Xatom, display, protocol
from Xlib.ext import record, xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import MAIN_SIZE, Failed, NotYet, press_keys, px, wait_for  # noqa: E402

FRANC_RATE = 6.55957
PANEL_SIZE = (6765, 6900)
# The euro panel's first row, the franc's figure, in twips of its client area: left, top, width,
# height.
FRANC_ROW = (2040, 0, 1335, 315)
# The panel's title, beside the figures.
TITLE = (240, 720, 1515, 1455)
# How long a paste waits for the clipboard's owner.
PASTE_WAIT = 5.0
# The core request of the desktop's beep.
BELL = 104


class Bells:
    """The Bell requests the X server gets from its clients, with the time each came, recorded
    on connections of its own."""

    def __init__(self, name):
        self.times = []
        self.control = display.Display(name)
        self.data = display.Display(name)
        if not self.control.has_extension("RECORD"):
            raise Failed("the X server has no RECORD extension")
        self.context = self.control.record_create_context(0, [record.AllClients], [{
            "core_requests": (BELL, BELL), "core_replies": (0, 0),
            "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
            "delivered_events": (0, 0), "device_events": (0, 0), "errors": (0, 0),
            "client_started": False, "client_died": False}])
        self.control.sync()
        self.thread = threading.Thread(target=self._record, daemon=True)
        self.thread.start()

    def _record(self):
        try:
            self.data.record_enable_context(self.context, self._recorded)
        except Exception:
            pass  # the server has gone

    def _recorded(self, reply):
        # Only Bell requests are recorded, four bytes each.
        if reply.category == record.FromClient:
            self.times.extend([time.monotonic()] * (len(reply.data) // 4))

    def since(self, moment):
        """The bells since the monotonic time `moment`, in seconds after it. The server hands
        what it recorded over when it sends anything to a client, so a round trip comes first;
        a bell is timed when it arrives, within the waits' 50 ms."""
        self.control.sync()
        time.sleep(0.02)
        return [t - moment for t in self.times if t >= moment]

    def close(self):
        try:
            self.control.record_disable_context(self.context)
            self.control.sync()
            self.thread.join(5)
            self.control.record_free_context(self.context)
            self.control.close()
        except Exception:
            pass


class LatinOwner:
    """A client owning the CLIPBOARD with a text it gives in Latin-1 only, as STRING, refusing
    UTF8_STRING as older programs do; it serves from a thread of its own until another client
    takes the selection or close()."""

    def __init__(self, name, text):
        self.x = display.Display(name)
        self.text = text
        self.clipboard = self.x.intern_atom("CLIPBOARD")
        self.targets = self.x.intern_atom("TARGETS")
        self.window = self.x.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.x.sync()
        self.serving = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while self.serving:
            if not self.x.pending_events():
                time.sleep(0.02)
                continue
            event = self.x.next_event()
            if event.type == X.SelectionClear:
                self.serving = False
            elif event.type == X.SelectionRequest:
                self._answer(event)

    def _answer(self, request):
        target = request.property or request.target
        if request.target == self.targets:
            request.requestor.change_property(target, Xatom.ATOM, 32,
                                              [self.targets, Xatom.STRING])
        elif request.target == Xatom.STRING:
            request.requestor.change_property(target, Xatom.STRING, 8, self.text)
        else:
            target = X.NONE
        request.requestor.send_event(protocol.event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=target))
        self.x.flush()

    def close(self):
        self.serving = False
        self.thread.join(5)
        self.x.close()


class Session(xserver.Session):
    def __init__(self, args, scratch):
        self.scratch = scratch
        super().__init__(log=open(os.path.join(scratch, "xvfb.log"), "wb"))
        try:
            self.start(args)
        except BaseException:
            self.close()
            raise

    def start(self, args):
        data = os.path.join(self.scratch, "data")
        os.makedirs(data, mode=0o700)
        shutil.copyfile(args.rates, os.path.join(data, "Change.txt"))
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("LC_", "DBUS_", "XDG_", "QT_", "WAYLAND"))
                    and k not in ("LANG", "LANGUAGE")}
        self.env.update(DISPLAY=self.server.name, HOME=self.scratch, LANG="C.UTF-8",
                        LC_ALL="C.UTF-8", XDG_RUNTIME_DIR=self.scratch, QT_QPA_PLATFORM="xcb")
        self.bells = Bells(self.server.name)
        self.log_path = os.path.join(self.scratch, "program.log")
        with open(self.log_path, "wb") as log:
            self.launch([os.path.abspath(args.program)], cwd=data, env=self.env,
                        stdout=subprocess.DEVNULL, stderr=log)

    def close(self):
        if getattr(self, "bells", None):
            self.bells.close()
        super().close()

    def popup(self):
        wait_for("a popup menu", lambda: any(popup for _, _, popup in self.windows()))

    def keys(self, *combos):
        for combo in combos:
            press_keys(self.x, combo)
            time.sleep(0.05)

    def click(self, twips, clicks=1):
        left, top, width, height = twips
        origin = self.window.translate_coords(self.root, 0, 0)
        x = -origin.x + px(left + width // 2)
        y = -origin.y + px(top + height // 2)
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        for _ in range(clicks):
            xtest.fake_input(self.x, X.ButtonPress, 1)
            xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def picture(self):
        """The window's pixels as the X server has them."""
        geometry = self.window.get_geometry()
        return self.window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap,
                                     0xffffffff).data

    def drawn_anew(self, what, before, deadline):
        """Waits until the window's pixels differ from `before`; fails when that comes after the
        monotonic time `deadline`. Returns when it was drawn."""
        def changed():
            return time.monotonic() if self.picture() != before else NotYet("the same pixels")
        drawn = wait_for(what, changed, max(0.0, deadline - time.monotonic()))
        return drawn

    def xclip(self, selection, text=None):
        """Reads a selection through xclip, or has xclip own it with `text` (xclip then serves it
        from a process of its own until another client takes the selection)."""
        if text is None:
            done = subprocess.run(["xclip", "-selection", selection, "-o"], env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
            return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else None
        owner = self.start_process(["xclip", "-selection", selection, "-i", "-quiet"],
                                   env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()

        def owns():
            read = self.xclip(selection)
            return read == text or NotYet(read)
        wait_for("xclip to own the %s" % selection, owns)
        return owner

    def stopped_owner(self, text):
        """xclip owning the CLIPBOARD with `text`, stopped: it answers nobody until continued."""
        owner = self.xclip("clipboard", text)
        os.kill(owner.pid, signal.SIGSTOP)
        return owner

    def clipboard_becomes(self, expected):
        def holds():
            read = self.xclip("clipboard")
            return read == expected or NotYet(read)
        wait_for("the CLIPBOARD to hold %r" % expected, holds)

    def entry_is(self, expected):
        """Copies the panel's entry and checks it: Ctrl+C puts the amount on the clipboard."""
        self.keys("ctrl+c")
        self.clipboard_becomes(expected)

    def paste_and_wait(self, what):
        """Ctrl+V, then waits until the panel has drawn the pasted amount."""
        before = self.picture()
        self.keys("ctrl+v")
        self.drawn_anew(what, before, time.monotonic() + PASTE_WAIT)


def end(owner):
    if owner.poll() is None:
        owner.kill()
    owner.wait()


def check_copy_and_paste(session):
    session.keys("1", "2", "period", "5", "ctrl+c")
    session.clipboard_becomes("12.5")
    print("copied from the panel: 12.5")

    session.xclip("clipboard", "1 234,50")
    session.paste_and_wait("the amount pasted from xclip")
    session.entry_is("1234.50")
    print("pasted from xclip and copied back: 1234.50")

    # An owner that has no UTF8_STRING: its Latin-1 text, with a no-break space between groups.
    owner = LatinOwner(session.server.name, b"1\xa0234,5")
    try:
        session.paste_and_wait("the amount pasted from a Latin-1 owner")
    finally:
        owner.close()
    session.entry_is("1234.5")
    print("pasted from an owner of Latin-1 text only: 1234.5")


def check_primary(session):
    session.click(FRANC_ROW, clicks=2)

    def primary():
        read = session.xclip("primary")
        try:
            return abs(float(read) - 1234.5 * FRANC_RATE) < 1e-3 or NotYet(read)
        except (TypeError, ValueError):
            return NotYet(read)
    wait_for("the franc row in the PRIMARY selection", primary)
    print("selected row in the primary selection: %s" % session.xclip("primary"))
    # A click beside the figures ends the selection, so that Ctrl+C copies the entry.
    session.click(TITLE)


def check_stopped_owner(session):
    """The owner stopped for the whole wait: a digit typed one second after Ctrl+V is drawn
    before the paste would give up, and the paste is dropped."""
    session.keys("Escape")
    owner = session.stopped_owner("99")
    started = time.monotonic()
    session.keys("ctrl+v")
    time.sleep(1.0 - (time.monotonic() - started))
    before = session.picture()
    typed = time.monotonic()
    session.keys("7")
    drawn = session.drawn_anew("the digit typed while the paste waits", before,
                               started + PASTE_WAIT - 0.5)
    print("a digit typed %.1f s after Ctrl+V with a stopped owner was drawn %.2f s later"
          % (typed - started, drawn - typed))
    # Past the wait, the owner goes on and answers: too late, and the digit stays.
    time.sleep(max(0.0, started + PASTE_WAIT + 0.5 - time.monotonic()))
    os.kill(owner.pid, signal.SIGCONT)
    time.sleep(0.5)
    if session.bells.since(started):
        raise Failed("a dropped paste beeped: %r" % session.bells.since(started))
    session.entry_is("7")
    end(owner)
    print("the paste dropped: the entry is the digit typed")


def check_slow_owner(session):
    """An owner that answers 2 s after Ctrl+V: its number is pasted."""
    session.keys("Escape")
    owner = session.stopped_owner("42")
    before = session.picture()
    started = time.monotonic()
    session.keys("ctrl+v")
    time.sleep(2.0)
    os.kill(owner.pid, signal.SIGCONT)
    drawn = session.drawn_anew("the number of an owner answering after 2 s", before,
                               started + PASTE_WAIT)
    session.entry_is("42")
    end(owner)
    print("an owner answering after 2 s: pasted %.1f s after Ctrl+V" % (drawn - started))


def check_answer_after_a_digit(session):
    """An owner that answers 2 s after Ctrl+V, a digit typed after 1 s: the digit stays, the
    answer that comes after it is dropped."""
    session.keys("Escape")
    owner = session.stopped_owner("42")
    started = time.monotonic()
    session.keys("ctrl+v")
    time.sleep(1.0)
    session.keys("8")
    time.sleep(max(0.0, started + 2.0 - time.monotonic()))
    os.kill(owner.pid, signal.SIGCONT)
    time.sleep(0.5)
    session.entry_is("8")
    end(owner)
    print("an owner answering after a digit: the digit stays")


def check_owner_gone(session):
    """An owner that disappears while the paste waits: the beep, nothing changed."""
    session.keys("Escape", "3")
    owner = session.stopped_owner("99")
    session.keys("ctrl+v")
    time.sleep(0.5)
    killed = time.monotonic()
    end(owner)
    # It gives up as soon as the server says the clipboard has no owner, before its wait is over.
    wait_for("the beep of the paste given up", lambda: session.bells.since(killed) or NotYet([]),
             2.0)
    print("an owner gone while the paste waited: the beep %.2f s after it went"
          % session.bells.since(killed)[0])
    session.entry_is("3")


def check_owner_never_answers(session):
    """An owner that never answers: the beep once the wait is over, nothing changed."""
    session.keys("Escape", "5")
    owner = session.stopped_owner("99")
    started = time.monotonic()
    session.keys("ctrl+v")
    wait_for("the beep of the paste given up",
             lambda: session.bells.since(started) or NotYet([]), PASTE_WAIT + 3)
    beep = session.bells.since(started)[0]
    if not PASTE_WAIT - 0.5 <= beep <= PASTE_WAIT + 1.5:
        raise Failed("the paste gave up %.2f s after Ctrl+V, not after its %g s wait"
                     % (beep, PASTE_WAIT))
    os.kill(owner.pid, signal.SIGCONT)
    time.sleep(0.5)
    session.entry_is("5")
    end(owner)
    print("an owner that never answers: the beep %.2f s after Ctrl+V, the entry as it was"
          % beep)


def run(args):
    with tempfile.TemporaryDirectory(prefix="quorvel-clipboard-") as scratch:
        session = Session(args, scratch)
        try:
            session.show("the main window", MAIN_SIZE)
            session.keys("alt+o")
            session.popup()
            session.keys("e")
            session.show("the euro panel", PANEL_SIZE)
            check_copy_and_paste(session)
            check_primary(session)
            check_stopped_owner(session)
            check_slow_owner(session)
            check_answer_after_a_digit(session)
            check_owner_gone(session)
            check_owner_never_answers(session)
        except Failed:
            sys.stderr.write(session.log())
            raise
        finally:
            session.close()


def main():
    return xserver.test_main(run, __doc__, tools=(("Xvfb", "xvfb"), ("xclip", "xclip")))


if __name__ == "__main__":
    sys.exit(main())
