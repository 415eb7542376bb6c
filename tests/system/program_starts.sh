#!/usr/bin/env bash
# Starts the real program under a private Xvfb in a scratch folder holding the default rates,
# checks that its main window appears alone, centred and of its size (306 x 140 pixels, 4590 x
# 2100 twips) with neither its print nor its rates module loaded, then ends it through its
# "Quitter" key and checks that it exits cleanly.
# Usage: program_starts.sh <program> <default Change.txt>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

program=$1
default_rates=$2
xs_require Xvfb xvfb xdotool xdotool xwininfo x11-utils
[ -x "$program" ] || xs_fail "no program at $program"

xs_make_scratch

mkdir -m 700 "$scratch/runtime" "$scratch/home" "$scratch/data"
cp -- "$default_rates" "$scratch/data/Change.txt"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
unset XDG_DATA_HOME

xs_start_xvfb "$scratch" 1024x768x24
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

# Without a window manager the client area is the whole window, centred on the 1024 x 768 screen.
read -r x y width height < <(xs_geometry "$window")
expected="$(((1024 - 306) / 2)) $(((768 - 140) / 2)) 306 140"
[ "$x $y $width $height" = "$expected" ] ||
    xs_fail "main window at x y width height = $x $y $width $height, expected $expected"
echo "main window $window mapped at $x,$y, $width x $height"

# The libraries of printing, of the network and of zips come with the modules that need them, on
# the first print, import or download, never at start-up.
for library in quorvel-print.so libQt6PrintSupport quorvel-rates.so libQt6Network libzip; do
    if grep -q "/$library" "/proc/$pid/maps"; then
        xs_fail "$library is mapped into the program at start-up"
    fi
done
echo "neither printing, nor the network, nor zips are loaded at start-up"

xs_keys "$window" alt+q
xs_wait_for_exit "$pid" 10 || xs_fail "the program still runs 10 seconds after Alt+Q (Quitter)"
pid=
[ "$XS_STATUS" -eq 0 ] || { cat "$scratch/program.log" >&2; xs_fail "the program exited with $XS_STATUS"; }
echo "Quitter ended the program with status 0"
