#!/usr/bin/env bash
# Starts the real program under a private Xvfb in a scratch folder holding the default rates,
# checks that its main window appears alone, centred on that screen and of its size (306 x 140
# pixels, 4590 x 2100 twips) with neither its print nor its rates module loaded, then ends it
# through its "Quitter" key and checks that it exits cleanly. The screen is 1024 x 768 unless
# given: the program centres on the screen it finds, so a screen of another size shows that it
# asked the real one.
# Usage: program_starts.sh <program> <default Change.txt> [<width>x<height>]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

program=$1
default_rates=$2
screen=${3:-1024x768}
screen_width=${screen%x*}
screen_height=${screen#*x}
xs_require Xvfb xvfb xdotool xdotool xwininfo x11-utils
[ -x "$program" ] || xs_fail "no program at $program"

xs_make_scratch

mkdir -m 700 "$scratch/runtime" "$scratch/home" "$scratch/data"
cp -- "$default_rates" "$scratch/data/Change.txt"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
unset XDG_DATA_HOME

xs_start_xvfb "$scratch" "${screen}x24"
(cd "$scratch/data" && exec "$program") >"$scratch/program.log" 2>&1 &
pid=$!

found=0
window=$(xs_wait_for_window_of "$pid" 30) || found=$?
if [ "$found" -ne 0 ]; then
    cat "$scratch/program.log" >&2
    [ "$found" -eq 2 ] && xs_fail "the program ended without mapping a window"
    xs_fail "no window of the program was mapped within 30 seconds"
fi
# Exactly one window of the program is visible at a time.
windows=$(xs_windows_of "$pid" | wc -l)
[ "$windows" -eq 1 ] || xs_fail "$windows windows of the program are mapped, expected 1"

# Without a window manager the client area is the whole window, centred on the screen.
read -r x y width height < <(xs_geometry "$window")
expected="$(((screen_width - 306) / 2)) $(((screen_height - 140) / 2)) 306 140"
[ "$x $y $width $height" = "$expected" ] ||
    xs_fail "main window at x y width height = $x $y $width $height, expected $expected"
echo "main window $window mapped at $x,$y, $width x $height, centred on $screen"

# The libraries of printing, of the network and of zips come with the modules that need them, on
# the first print, import or download, never at start-up.
for library in quorvel-print.so libQt6PrintSupport quorvel-rates.so libQt6Network libzip; do
    if grep -q "/$library" "/proc/$pid/maps"; then
        xs_fail "$library is mapped into the program at start-up"
    fi
done
echo "neither printing, nor the network, nor zips are loaded at start-up"

# The code that builds and shows the main window lies together at the head of the program's text
# (cmake/StartUp.cmake), so the pages the kernel maps around it (64 KiB about each page read) hold
# little else: some 80 KiB of the program's code are resident, against 210 KiB with that code
# spread among every window's. The list holds the code of the speed-ups' path, with the names of
# one compiler and Qt (QUORVEL_START_UP_LISTED=1 from tests/system/xvfb.cmake): with a speed-up
# turned off, or another toolchain, other code runs or goes by other names.
if [ -z "${QUORVEL_WITHOUT:-}" ] && [ "${QUORVEL_START_UP_LISTED:-0}" = 1 ]; then
    program_file=$(readlink -f "$program")
    code_kib=$(awk -v file="$program_file" '
        /^[0-9a-f]+-[0-9a-f]+ / { here = ($2 == "r-xp" && $6 == file) }
        here && /^Rss:/ { total += $2 }
        END { print total + 0 }' "/proc/$pid/smaps")
    [ "$code_kib" -gt 0 ] || xs_fail "no code of $program_file is mapped in the program"
    [ "$code_kib" -le 128 ] ||
        xs_fail "$code_kib KiB of the program's code are resident at start-up, expected 128 at most"
    echo "$code_kib KiB of the program's code resident at start-up"
fi

xs_keys "$window" alt+q
xs_wait_for_exit "$pid" 10 || xs_fail "the program still runs 10 seconds after Alt+Q (Quitter)"
pid=
[ "$XS_STATUS" -eq 0 ] || { cat "$scratch/program.log" >&2; xs_fail "the program exited with $XS_STATUS"; }
echo "Quitter ended the program with status 0"
