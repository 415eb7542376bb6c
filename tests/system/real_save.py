#!/usr/bin/python3
"""The real program's save seen from outside: the bytes it leaves and the calls that make it durable.

Starts a private Xvfb and the program in a scratch folder with the default rates, under C.UTF-8,
with a watching library preloaded (--watch, LD_PRELOAD) that logs every fsync, fdatasync and rename
the program makes. In the rate editor (Alt+M) the franc's option is clicked, 7 . 5 typed and Ctrl+S
pressed. Then:

  - "Change.txt" holds exactly the default rates with "7.5" as its first line, CR LF after each;
  - the program synced a temporary file of the folder holding exactly those bytes, then renamed
    that same file over "Change.txt", then synced the folder: the file is on the disk before it
    takes the name, and the name is on the disk before the save is done;
  - the editor then quits without asking (the save took its mark), and the program ends with 0.

Exits 77 only when a tool it needs is not installed (each named with its Debian package).
    tests/system/real_save.py --program build/release/quorvel --watch build/release/tests/system/libsync_watch.so \\
        --rates data/Change.txt
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from Xlib import X
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import MAIN_SIZE, SCREEN, Failed, NotYet, px, wait_for  # noqa: E402

EDITOR_SIZE = (6465, 6900)
# The franc's option in the editor's client area, in twips: left, top, width, height.
FRANC_OPTION = (1860, 60, 195, 255)


class Session(xserver.Session):
    def __init__(self, args, scratch):
        super().__init__()
        self.data = os.path.realpath(os.path.join(scratch, "data"))
        os.makedirs(self.data, mode=0o700)
        shutil.copyfile(args.rates, os.path.join(self.data, "Change.txt"))
        self.sync_log = os.path.join(scratch, "syncs.log")
        self.log_path = os.path.join(scratch, "program.log")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("LC_", "DBUS_", "XDG_", "QT_", "WAYLAND", "LD_"))
               and k not in ("LANG", "LANGUAGE")}
        env.update(DISPLAY=self.server.name, HOME=scratch, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   XDG_RUNTIME_DIR=scratch, QT_QPA_PLATFORM="xcb", LD_PRELOAD=args.watch,
                   QUORVEL_SYNC_LOG=self.sync_log)
        with open(self.log_path, "wb") as log:
            self.launch([args.program], cwd=self.data, env=env, stdout=log,
                        stderr=subprocess.STDOUT)

    def click(self, rect):
        geometry = self.window.get_geometry()
        x = geometry.x + px(rect[0] + rect[2] // 2)
        y = geometry.y + px(rect[1] + rect[3] // 2)
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        xtest.fake_input(self.x, X.MotionNotify, x=SCREEN[0] - 1, y=SCREEN[1] - 1)
        self.x.sync()


def read_log(path):
    """The watching library's lines, each split in its fields, the paths of a rename normalised
    ("/data/./Change.txt" is "/data/Change.txt")."""
    if not os.path.exists(path):
        return []
    with open(path) as log:
        calls = [line.split() for line in log if line.strip()]
    return [[c[0], os.path.normpath(c[1]), os.path.normpath(c[2])] + c[3:] if c[0] == "rename"
            else c for c in calls]


def check_durable(calls, folder, expected):
    """The calls that touched `folder`, in order, must be: a sync of a temporary file of it that
    held `expected`, the rename of that file over Change.txt, then a sync of the folder."""
    target = os.path.join(folder, "Change.txt")
    temporary = re.compile(re.escape(os.path.join(folder, ".Change.txt.")) + r"[A-Za-z0-9]{6}$")
    ours = [c for c in calls
            if (c[0] in ("fsync", "fdatasync") and (c[1] == folder or c[1].startswith(folder + "/")))
            or (c[0] == "rename" and c[2] == target)]
    print("the save's calls: " + "; ".join(" ".join(c) for c in ours))
    if len(ours) != 3:
        raise Failed("expected a sync of the new file, the rename, a sync of the folder; got %r"
                     % ours)
    synced, renamed, folder_synced = ours
    if not (synced[0] in ("fsync", "fdatasync") and temporary.match(synced[1])
            and synced[2] == "file"):
        raise Failed("the first call is no sync of a temporary file beside Change.txt: %r"
                     % synced)
    if int(synced[3]) != len(expected):
        raise Failed("the file synced held %s bytes, the save writes %d" % (synced[3],
                                                                          len(expected)))
    if renamed[0] != "rename" or renamed[1] != synced[1] or renamed[3] != "0":
        raise Failed("the file synced (%s) is not the one renamed over Change.txt: %r"
                     % (synced[1], renamed))
    if int(synced[4]) != os.stat(target).st_ino:
        raise Failed("the file synced is not the one that became Change.txt")
    if not (folder_synced[0] in ("fsync", "fdatasync") and folder_synced[1] == folder
            and folder_synced[2] == "folder"):
        raise Failed("the folder was not synced after the rename: %r" % folder_synced)


def run(args, scratch):
    with open(args.rates, "rb") as default:
        lines = default.read().split(b"\r\n")[:-1]
    expected = b"".join(line + b"\r\n" for line in [b"7.5"] + lines[1:])
    session = Session(args, scratch)
    try:
        target = os.path.join(session.data, "Change.txt")
        session.show("the main window", MAIN_SIZE)
        session.press("alt+m")
        session.show("the rate editor", EDITOR_SIZE)
        before = read_log(session.sync_log)
        session.click(FRANC_OPTION)
        inode = os.stat(target).st_ino
        for key in ("7", "period", "5"):
            session.press(key)
        session.press("ctrl+s")
        wait_for("Change.txt replaced", lambda: os.stat(target).st_ino != inode
                 or NotYet("the same file"))
        # The folder's sync follows the rename.
        wait_for("the folder synced", lambda: any(
            c[0] in ("fsync", "fdatasync") and c[1] == session.data
            for c in read_log(session.sync_log)) or NotYet(read_log(session.sync_log)))
        with open(target, "rb") as saved:
            content = saved.read()
        if content != expected:
            raise Failed("Change.txt holds %r, expected %r" % (content, expected))
        print("Change.txt holds the default rates with 7.5 first, CR LF after each")
        check_durable(read_log(session.sync_log)[len(before):], session.data, expected)
        print("synced the new file, renamed it over Change.txt, synced the folder")
        # Saved: the editor leaves without its question.
        session.quit_to_the_end("the main window after the editor")
    except Failed:
        if session.process is not None and session.process.poll() is None:
            print(session.log())
        raise
    finally:
        session.close()


def run_in_scratch(args):
    args.watch = os.path.abspath(args.watch)
    scratch = tempfile.mkdtemp(prefix="quorvel-save-")
    try:
        run(args, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    return xserver.test_main(run_in_scratch, __doc__, options=[("--watch", {"required": True})])


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
