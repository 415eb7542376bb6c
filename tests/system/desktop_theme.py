#!/usr/bin/python3
"""The real program under a dark desktop theme: readable, and looking as it was drawn.

Runs the program under a private Xvfb twice, each time in a fresh scratch folder with the default
rates: first with no desktop theme, then with Qt's GTK platform theme in GNOME's dark style
(QT_QPA_PLATFORMTHEME=gtk3, GTK_THEME=Adwaita:dark) and another Qt style asked for
(QT_STYLE_OVERRIDE=Windows). Each run opens every window, the two popup menus, the calculator's
menu, a tooltip and both kinds of message box with the program's access keys and a few clicks on
its keypads, and captures each of them. Under the dark theme:
  - every caption and value label, button and key shows its text at a contrast of at least 4.5:1
    to its background (relative luminance as WCAG defines it); the main window's title, disabled
    and greyed on purpose, is left out, and the rate editor's selected rate must be drawn in its
    red (255, 0, 0, which is 3.5:1 on the grey of its box);
  - every capture is the same, pixel for pixel, as without a theme, but for the one thing GNOME
    adds on purpose: the access key of the error report's OK button, underlined.
The places of the labels come from the windows' layouts in twips (15 twips a pixel). On a failure
the captures are kept as PPM files in the folder given by --keep. Exits 77 when Qt's GTK platform
theme is not installed, so the dark theme cannot be had on this machine.
    tests/system/desktop_theme.py --program build/release/quorvel --rates data/Change.txt
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, error
from Xlib.ext import xtest

# The shared module is read from the source tree: no bytecode is left there.
sys.dont_write_bytecode = True
import xserver  # noqa: E402
from xserver import SCREEN, Failed, NotYet, press_keys, px, wait_for, window_name  # noqa: E402

# GNOME's dark style through Qt's GTK platform theme, and a style other than the windows' own,
# as desktops that bring a Qt style of their own choose one.
DARK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
        "QT_STYLE_OVERRIDE": "Windows"}
# What could bring a desktop's look in from the test's own environment.
DESKTOP_VARIABLES = (
    "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "GTK_THEME", "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "XDG_CONFIG_HOME",
    "XDG_DATA_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS",
)
MINIMUM_CONTRAST = 4.5


class Place:
    """A caption or value label in a window's layout: left, top, width, height in twips within
    the client area, and how far inside its rectangle its text and background are to be looked
    for: past a label's edge, a box's border or a button's bevel."""

    def __init__(self, name, left, top, width, height, inset=1):
        self.name, self.inset = name, inset
        self.twips = (left, top, width, height)

    def rect(self, picture, offset):
        """The rectangle to look into, in pixels of the window's picture, whose client area
        starts `offset` pixels down (under the menu bar)."""
        left, top, width, height = (px(t) for t in self.twips)
        return (left + self.inset, offset + top + self.inset, width - 2 * self.inset,
                height - 2 * self.inset)


def Box(name, left, top, width, height):
    return Place(name, left, top, width, height, inset=2)


def Button(name, left, top, width, height):
    return Place(name, left, top, width, height, inset=3)


class MenuBar(Place):
    """The menu bar above the client area."""

    def __init__(self):
        super().__init__("menu bar", 0, 0, 0, 0, inset=2)

    def rect(self, picture, offset):
        return (self.inset, self.inset, picture.width - 2 * self.inset, offset - 2 * self.inset)


class Whole(Place):
    """A popup menu or a message box as a whole: its texts against its background."""

    def __init__(self):
        super().__init__("the whole window", 0, 0, 0, 0, inset=2)

    def rect(self, picture, offset):
        return (self.inset, self.inset, picture.width - 2 * self.inset,
                picture.height - 2 * self.inset)


WHOLE = Whole()


def key_places(names, columns, tops, side=435):
    """Keys on a grid: names row by row."""
    places = []
    for row, top in enumerate(tops):
        for column, left in enumerate(columns):
            places.append(Button("key " + names[row * len(columns) + column], left, top, side,
                                 side))
    return places


MAIN_PLACES = [
    Button("cmdCalculette", 0, 1380, 915, 420),
    Button("cmdConversion", 900, 1380, 1035, 420),
    Button("cmdMAJ", 1920, 1380, 1035, 420),
    Button("cmdQuitter", 3720, 1380, 840, 420),
]

ROW_CODES = {
    "EUR": ["FFR", "USD", "DEM"], "FFR": ["EUR", "USD", "DEM"],
    "USD": ["EUR", "FFR", "DEM"], "DEM": ["EUR", "FFR", "USD"],
}
OTHER_CODES = ["BEF", "NLG", "ITL", "DKK", "IEP", "GBP", "GRD", "ESP", "PTE", "CHF", "SEK", "NOK",
               "FIM", "ATS", "CAD", "JPY"]


def panel_places(base):
    places = [
        Place("Label39", 240, 720, 1515, 1455),
        Place("Label40", 240, 4680, 1515, 195),
        Box("Readout", 240, 4860, 1575, 375),
        Button("cmdImprimer", 420, 5520, 1215, 375),
        Button("cmdQuitter", 420, 6240, 1215, 375),
    ]
    places += key_places("789456123" "0C.", [240, 780, 1320], [2580, 3120, 3660, 4200])
    for k, code in enumerate(ROW_CODES[base] + OTHER_CODES):
        top = 360 * k
        places.append(Box("lbl" + code, 2040, top, 1355 if code == "ITL" else 1335, 315))
        wide = (base == "EUR" and code == "FFR") or (base == "FFR" and code == "EUR")
        left = 3420 if (base == "DEM" and code == "EUR") else 3480
        places.append(Place("caption " + code, left, 60 + top, 1575 if wide else 1515, 255))
        places.append(Place("country " + code, 5640, 60 + top, 1035, 255))
    return places


# The calculator's keys: caption, left, top, width (435 high).
CALCULATOR_KEYS = [
    ("7", 120, 120, 435), ("8", 780, 120, 435), ("9", 1440, 120, 435), ("C", 2100, 120, 435),
    ("CE", 2700, 120, 435), ("4", 120, 780, 435), ("5", 780, 780, 435), ("6", 1440, 780, 435),
    ("+", 2100, 780, 435), ("-", 2700, 780, 435), ("1", 120, 1440, 435), ("2", 780, 1440, 435),
    ("3", 1440, 1440, 435), ("X", 2115, 1440, 435), ("/", 2700, 1440, 435),
    ("0", 120, 2100, 1095), (".", 1440, 2100, 435), ("=", 2100, 2100, 1035),
]
CALCULATOR_PLACES = [
    Box("Readout", 120, 2820, 3015, 375),
    Place("lbl1", 2280, 3180, 855, 255),
    Box("ReadOut2", 120, 3540, 3015, 375),
    Place("lbl2", 2220, 3960, 915, 255),
    Place("lblResultat", 960, 4380, 855, 255),
    MenuBar(),
] + [Button("key " + caption, left, top, width, 435) for caption, left, top, width in
     CALCULATOR_KEYS]

EDITOR_CODES = ["FFR", "USD", "DEM"] + OTHER_CODES
EDITOR_PLACES = [
    Place("Label39", 180, 660, 1515, 1455),
    Button("cmdImprimer", 360, 4920, 1215, 375),
    Button("cmdEnregistrer", 360, 5520, 1215, 375),
    Button("cmdQuitter", 360, 6120, 1215, 375),
] + key_places("789456123" "0C,", [180, 720, 1260], [2520, 3060, 3600, 4140])
for _n, _code in enumerate(EDITOR_CODES):
    EDITOR_PLACES += [
        Box("lbl" + _code, 2160, 360 * _n, 735, 315),
        Place("caption " + _code, 3000, 60 + 360 * _n, 1575 if _n == 0 else 1515, 255),
        Place("country " + _code, 5160, 60 + 360 * _n, 1035, 255),
    ]

SHEET_PLACES = [
    Place("Label39", 1080, 120, 3555, 495),
    Button("cmdAnnuler", 1080, 6720, 1215, 375),
    Button("cmdImprimer", 3360, 6720, 1215, 375),
]
for _n in range(19):
    SHEET_PLACES += [
        Place("Label%d" % (_n + 1), 60, 900 + 300 * _n, 1455, 255),
        Box("figure %d" % (_n + 1), 1560, 840 + 300 * _n, 1815, 315),
        Place("Label%d" % (20 + _n), 3420, 900 + 300 * _n, 2175, 255),
    ]


def luminance(rgb):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Picture:
    """A capture of a window: its width, its height and its pixels, three bytes (r, g, b) each."""

    def __init__(self, width, height, data):
        # The server gives four bytes a pixel: blue, green, red and one unused.
        pixels = bytearray(data[:width * height * 4])
        del pixels[3::4]
        pixels[0::3], pixels[2::3] = pixels[2::3], pixels[0::3]
        self.width, self.height, self.rgb = width, height, bytes(pixels)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def same_as(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def differences(self, other):
        """The number of pixels that differ and their bounding box (left, top, right, bottom)."""
        count, box = 0, None
        for y in range(min(self.height, other.height)):
            for x in range(min(self.width, other.width)):
                if self.pixel(x, y) != other.pixel(x, y):
                    count += 1
                    box = (x, y, x, y) if box is None else \
                        (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
        return count, box

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.rgb)

    def text_contrast(self, left, top, width, height):
        """Background (the commonest colour), the text's colour (the pixel that stands out most)
        and their contrast, inside a rectangle."""
        counts = {}
        for y in range(top, top + height):
            for x in range(left, left + width):
                rgb = self.pixel(x, y)
                counts[rgb] = counts.get(rgb, 0) + 1
        background = max(counts, key=counts.get)
        text = max(counts, key=lambda rgb: contrast(rgb, background))
        return background, text, contrast(text, background)


class Session(xserver.Session):
    """The private display, and on it one run of the program at a time, driven as a user
    would."""

    def start_program(self, args, theme, folder):
        self.data = os.path.join(folder, "data")
        for sub in ("data", "home", "runtime"):
            os.makedirs(os.path.join(folder, sub), mode=0o700)
        shutil.copyfile(args.rates, os.path.join(self.data, "Change.txt"))
        env = {k: v for k, v in os.environ.items() if k not in DESKTOP_VARIABLES}
        env.update(DISPLAY=self.server.name, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8",
                   LC_ALL="C.UTF-8",
                   HOME=os.path.join(folder, "home"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
                   CUPS_SERVER=os.path.join(folder, "no-cups-here"), NO_AT_BRIDGE="1",
                   GSETTINGS_BACKEND="memory")
        env.update(theme)
        self.log_path = os.path.join(folder, "program.log")
        with open(self.log_path, "wb") as log:
            self.launch([args.program], cwd=self.data, env=env, stdout=subprocess.DEVNULL,
                        stderr=log)
        self.window = None
        self.pictures = {}

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def loaded_libraries(self):
        with open("/proc/%d/maps" % self.process.pid) as maps:
            return maps.read()

    # The program's windows.

    def name_of(self, window):
        return window_name(self.x, window)

    def await_window(self, what, name=None, size=None, popup=False):
        """Waits until the program shows a window (a popup, if asked for) of that name and of
        that size (twips of its client area, a menu bar above it allowed); returns it."""
        def shown():
            if self.process.poll() is not None:
                raise Failed("the program ended while waiting for %s:\n%s" % (what, self.log()))
            windows = self.windows()
            for window, window_name, is_popup in windows:
                if is_popup != popup or (name is not None and window_name != name):
                    continue
                try:
                    geometry = window.get_geometry()
                except (error.BadWindow, error.BadDrawable, error.BadMatch):
                    continue  # it closed since it was listed
                if size is not None and (geometry.width != px(size[0])
                                         or geometry.height < px(size[1])):
                    continue
                return window
            return NotYet([(n, p) for _, n, p in windows])
        return wait_for(what, shown, 20)

    def await_no_popup(self):
        wait_for("no popup open", lambda: not any(is_popup for _, _, is_popup in self.windows()),
                 10)

    def show(self, what, name=None, size=None):
        """Makes the window just opened the current one and gives it the keyboard."""
        self.window = self.await_window(what, name, size)
        self.client_height = px(size[1]) if size else None
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        time.sleep(0.2)
        return self.window

    # Input.

    def press(self, combo):
        press_keys(self.x, combo)
        time.sleep(0.1)

    def park_pointer(self):
        xtest.fake_input(self.x, X.MotionNotify, x=SCREEN[0] - 1, y=SCREEN[1] - 1)
        self.x.sync()

    def point_at(self, left, top, width, height):
        """Moves the pointer to the middle of a control of the current window, placed in twips
        in its client area (at the bottom of the window, under its menu bar if it has one)."""
        geometry = self.window.get_geometry()
        offset = geometry.height - self.client_height
        x = geometry.x + (left + width // 2) // 15
        y = geometry.y + offset + (top + height // 2) // 15
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def click_twips(self, left, top, width, height):
        self.point_at(left, top, width, height)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.park_pointer()
        time.sleep(0.1)

    # Pictures.

    def grab(self, window):
        geometry = window.get_geometry()
        image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        return Picture(geometry.width, geometry.height, image.data)

    def capture(self, name, window=None, places=(), exempt=(), park=True):
        """Waits until the window's picture has not changed for half a second, keeps it under
        `name` with the places to check in it. The pointer is moved out of the way first, unless
        it holds a tooltip up."""
        window = window or self.window
        if park:
            self.park_pointer()
        deadline = time.monotonic() + 20
        last, steady_since = None, time.monotonic()
        while True:
            picture = self.grab(window)
            if last is None or not picture.same_as(last):
                last, steady_since = picture, time.monotonic()
            elif time.monotonic() - steady_since >= 0.5:
                break
            if time.monotonic() > deadline:
                raise Failed("%s never stopped changing" % name)
            time.sleep(0.05)
        offset = picture.height - self.client_height if window == self.window and \
            self.client_height else 0
        self.pictures[name] = (picture, offset, places, exempt)


def walk(session):
    """Opens every window, popup and message box, capturing each."""
    s = session
    main_size = (4590, 2100)

    def main_window():
        s.show("the main window", size=main_size)
        return s.window

    main_window()
    s.capture("main", places=MAIN_PLACES)

    panels = [("e", "Euro", "EUR"), ("f", "Franc", "FFR"), ("d", "Dollar", "USD"),
              ("m", "Deutsche Mark", "DEM")]
    for letter, caption, base in panels:
        s.press("alt+o")
        popup = s.await_window("the Conversion popup", popup=True)
        if letter == "e":
            s.capture("popup Conversion", window=popup, places=[WHOLE])
        s.press(letter)
        s.await_no_popup()
        s.show("the %s panel" % caption, name=caption, size=(6765, 6900))
        # 1 0 0 on the panel's keypad.
        for top in (3660, 4200, 4200):
            s.click_twips(240, top, 435, 435)
        s.capture("panel " + base, places=panel_places(base))
        if base == "EUR":
            s.press("alt+i")
            s.show("the euro panel's sheet", name="Impression", size=(5685, 7320))
            s.capture("sheet of the euro panel", places=SHEET_PLACES)
            s.press("alt+a")
            s.show("the euro panel again", name=caption, size=(6765, 6900))
        s.press("alt+q")
        main_window()

    s.press("alt+c")
    popup = s.await_window("the Calculette popup", popup=True)
    s.capture("popup Calculette", window=popup, places=[WHOLE])
    s.press("f")
    s.await_no_popup()
    s.show("the calculator", name="Calculette", size=(3270, 4845))
    # 1 0 0 on the calculator's keys: Number(1) and the wide Number(0).
    for left, top, width in ((120, 1440, 435), (120, 2100, 1095), (120, 2100, 1095)):
        s.click_twips(left, top, width, 435)
    s.capture("calculator", places=CALCULATOR_PLACES)
    s.press("alt+p")
    popup = s.await_window("the calculator's menu", popup=True)
    s.capture("calculator menu", window=popup, places=[WHOLE])
    s.press("q")
    s.await_no_popup()
    main_window()

    s.press("alt+m")
    s.show("the rate editor", name="Modification des taux de change", size=(6465, 6900))
    s.capture("editor", places=EDITOR_PLACES)
    # Option3 selects the DEM row (red), then 5 is keyed into it.
    s.click_twips(1860, 60 + 720, 195, 255)
    s.click_twips(720, 3060, 435, 435)
    s.capture("editor with DEM selected", places=EDITOR_PLACES, exempt=("lblDEM",))
    # Ten more 5s make the DEM rate wider than its label: its tooltip shows it whole.
    for _ in range(10):
        s.click_twips(720, 3060, 435, 435)
    s.point_at(2160, 720, 735, 315)
    tip = s.await_window("the tooltip of the DEM rate", popup=True)
    s.capture("tooltip", window=tip, places=[WHOLE], park=False)
    s.park_pointer()
    s.await_no_popup()
    s.press("alt+i")
    s.show("the editor's sheet", name="Impression", size=(5685, 7320))
    s.capture("sheet of the editor", places=SHEET_PLACES)
    s.press("alt+a")
    s.show("the editor again", name="Modification des taux de change", size=(6465, 6900))
    s.press("alt+q")
    box = s.await_window("the question on quitting", name="ATTENTION")
    s.capture("question box", window=box, places=[WHOLE])
    box.set_input_focus(X.RevertToParent, X.CurrentTime)
    # Non's letter: only Non leaves without saving (Escape would keep the editor open).
    s.press("n")
    main_window()

    # Without a rates file, the euro panel reports it as it opens.
    os.remove(os.path.join(s.data, "Change.txt"))
    s.press("alt+o")
    s.await_window("the Conversion popup", popup=True)
    s.press("e")
    box = s.await_window("the error report", name="Erreur")
    s.capture("error box", window=box, places=[WHOLE])


def check_contrast(name, picture, offset, places, exempt):
    """The places of a capture whose text does not stand out enough from its background."""
    faults = []
    for place in places:
        background, text, ratio = picture.text_contrast(*place.rect(picture, offset))
        if place.name in exempt:
            # Pure red, smoothed into the background at the glyphs' edges.
            if not (text[0] >= 240 and text[1] <= 64 and text[2] <= 64):
                faults.append("%s: %s: the selected rate is drawn in %s, not in red" % (
                    name, place.name, text))
            continue
        if ratio < MINIMUM_CONTRAST:
            faults.append("%s: %s: text %s on %s, contrast %.2f:1" % (
                name, place.name, text, background, ratio))
    return faults


def run(session, args, theme, scratch):
    """One run of the program through every window; returns its captures, whether the program
    had Qt's GTK platform theme loaded, and its log."""
    session.start_program(args, theme, tempfile.mkdtemp(dir=scratch))
    try:
        walk(session)
        return session.pictures, "/libqgtk3.so" in session.loaded_libraries(), session.log()
    finally:
        session.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--rates", required=True)
    parser.add_argument("--keep", help="folder for the captures when the test fails")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.rates = os.path.abspath(args.rates)

    if not glob.glob("/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so"):
        print("SKIP: Qt's GTK platform theme is not installed (Debian package "
              "qt6-gtk-platformtheme)")
        return 77

    with tempfile.TemporaryDirectory(prefix="quorvel-theme-") as scratch:
        session = None
        try:
            session = Session()
            plain, plain_gtk, _ = run(session, args, {}, scratch)
            dark, dark_gtk, dark_log = run(session, args, DARK, scratch)
        except Failed as failure:
            print("FAIL:", failure)
            return 1
        finally:
            if session is not None:
                session.close()
        if plain_gtk:
            print("FAIL: the run without a desktop theme loaded Qt's GTK platform theme")
            return 1
        if not dark_gtk:
            print("FAIL: the program did not load Qt's GTK platform theme:\n" + dark_log)
            return 1

        faults = []
        for name, (picture, offset, places, exempt) in dark.items():
            faults += check_contrast(name, picture, offset, places, exempt)
            checked = len(places) - len(exempt)
            reference = plain[name][0]
            count, box = (0, None) if picture.same_as(reference) else \
                picture.differences(reference)
            if count == 0:
                print("%s: %d labels checked, the same picture as without a theme" % (
                    name, checked))
            else:
                faults.append("%s: not the picture it has without a theme (%s x %s against "
                              "%s x %s, %d pixels differ within %s)" % (
                                  name, picture.width, picture.height, reference.width,
                                  reference.height, count, box))
        if faults:
            print("FAIL: under the dark GTK theme:\n  " + "\n  ".join(faults))
            if args.keep:
                os.makedirs(args.keep, exist_ok=True)
                for run_name, pictures in (("plain", plain), ("dark", dark)):
                    for name, (picture, *_) in pictures.items():
                        picture.save(os.path.join(args.keep, "%s %s.ppm" % (run_name, name)))
                print("Captures kept in", args.keep)
            return 1
        print("All %d captures readable and the same under the dark GTK theme." % len(dark))
        return 0


if __name__ == "__main__":
    sys.exit(main())
