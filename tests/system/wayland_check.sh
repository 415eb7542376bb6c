#!/usr/bin/env bash
# The program in a Wayland session: a real compositor (weston, with XWayland) inside a private
# Xvfb, whose keyboard the test drives. First the launcher as a Wayland session starts it, with
# both WAYLAND_DISPLAY and XWayland's DISPLAY set: the program must run through X11, show its main
# window there, centred, and end on its Quitter's access key. Then with QT_QPA_PLATFORM=wayland
# forced: the program must run as a Wayland client (no X11 window), show its main window and the
# rate editor (as the client's own protocol log shows), act on its access keys and save Change.txt
# from the editor.
# Skipped (77) when weston or XWayland is not installed, or when weston gives the keyboard to no
# surface mid-run (press_until, below); a compositor that is there and does not start is a failure.
# The protocol log is read in the form both libwayland 1.21 (Debian 12) and 1.23 (Debian 13) write:
# 1.23 names an object wl_keyboard#12 where 1.21 wrote wl_keyboard@12, and puts the queue's name
# before the message.
# Usage: wayland_check.sh <launcher> <program> <default Change.txt>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

launcher=$1
program=$2
default_rates=$3
for tool in weston:weston Xwayland:xwayland; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        { echo "SKIP: ${tool%%:*} is not installed (Debian package ${tool#*:})"; exit 77; }
done
xs_require Xvfb xvfb xdotool xdotool xwininfo x11-utils
[ -x "$program" ] || xs_fail "no program at $program"
qt_plugins=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)")
[ -e "$qt_plugins/libqwayland-generic.so" ] ||
    xs_fail "Qt has no Wayland platform: install the Debian package qt6-wayland"

xs_make_scratch
mkdir -m 700 "$scratch/runtime" "$scratch/home"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_SESSION_TYPE=wayland
export QUORVEL_PROGRAM="$program" QUORVEL_DEFAULT_RATES="$default_rates"
export CUPS_SERVER="$scratch/no-cups-here"
unset XDG_DATA_HOME QT_QPA_PLATFORM WAYLAND_DISPLAY
data="$HOME/.local/share/quorvel"

xs_start_xvfb "$scratch" 1024x768x24
xs_start_weston "$scratch" || xs_fail "weston did not start a session with XWayland (its log is above)"
outer_display=$DISPLAY
echo "weston on Xvfb $outer_display: Wayland display $WAYLAND_DISPLAY, XWayland $XS_XWAYLAND_DISPLAY"

# Keys go to Xvfb, where weston's window has the focus; weston hands them to the focused client.
# The focus is given to weston's window only when it is elsewhere: given again, weston takes the
# keyboard from its client and now and then gives it to no surface after.
keys() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((XS_WESTON_WINDOW))" ] ||
        timeout 5 xdotool windowfocus --sync "$XS_WESTON_WINDOW" 2>/dev/null || :
    xdotool key --delay 30 "$@"
}

# Waits for the program to end after its own Quitter; fails on any other status.
expect_exit() {
    xs_wait_for_exit "$pid" 10 || xs_fail "$1: the program still runs 10 seconds after Quitter"
    pid=
    [ "$XS_STATUS" -eq 0 ] || { cat "$scratch/$1.log" >&2; xs_fail "$1: exit status $XS_STATUS"; }
}

echo "== The chosen path: X11 through XWayland"
(cd "$scratch" && DISPLAY=$XS_XWAYLAND_DISPLAY exec "$launcher") >"$scratch/xwayland.log" 2>&1 &
pid=$!
found=0
window=$(DISPLAY=$XS_XWAYLAND_DISPLAY xs_wait_for_window_of "$pid" 30) || found=$?
if [ "$found" -ne 0 ]; then
    cat "$scratch/xwayland.log" >&2
    xs_fail "no X11 window of the program appeared on XWayland (status $found)"
fi
tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "QT_QPA_PLATFORM=xcb" ||
    xs_fail "the launcher did not choose xcb in a session with an X display"
# weston places the window after XWayland has made it: its place is read until it is centred.
expected="$(((1024 - 306) / 2)) $(((768 - 140) / 2)) 306 140"
placed() {
    read -r x y width height < <(DISPLAY=$XS_XWAYLAND_DISPLAY xs_geometry "$window")
    [ "$x $y $width $height" = "$expected" ]
}
xs_wait_until 10 placed ||
    xs_fail "main window on XWayland at x y width height = $x $y $width $height, expected $expected"
echo "main window $window on XWayland at $x,$y, $width x $height: centred"
# The key goes in through XWayland's own XTEST, to the X window that has XWayland's focus. Sent
# through weston's keyboard instead, it is lost now and then on Debian 12's weston 10 (about one run
# in seven on a loaded machine): weston shows the window active and focused, and no key reaches it.
# That is weston's delivery, not the program's; the forced half below takes its keys through
# weston's keyboard on both releases.
DISPLAY=$XS_XWAYLAND_DISPLAY xdotool key --delay 30 alt+q
expect_exit xwayland
echo "Quitter ended it with status 0"

echo "== Forced: QT_QPA_PLATFORM=wayland"
# The client's protocol log shows its windows: a title set on a toplevel, the keyboard entering it.
(cd "$scratch" && DISPLAY=$XS_XWAYLAND_DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    exec "$launcher") >"$scratch/wayland.log" 2>&1 &
pid=$!

# Waits until the log holds `count` lines matching a pattern. Arguments: count, pattern, what.
await_log() {
    local count=$1 pattern=$2
    if ! xs_wait_until 20 sh -c '[ "$(grep -cE -e "$1" "$2")" -ge "$3" ]' - "$pattern" \
        "$scratch/wayland.log" "$count"; then
        xs_gone "$pid" && { tail -n 40 "$scratch/wayland.log" >&2; xs_fail "the program ended: $3"; }
        xs_fail "$3: not seen in the client's protocol log"
    fi
}
# The client's key events, as its protocol log shows them.
key_event='wl_keyboard[@#][0-9]+\.key\('
logged() { [ "$(grep -cE -e "$1" "$scratch/wayland.log")" -ge "$2" ]; }

# Presses keys until a condition holds, for 5 seconds after each press. weston 10 now and then
# takes the keyboard from the program's window without giving it to any surface (the client's log
# ends its keyboard events with a leave and no enter after it; seen about once in fifteen runs on
# a loaded machine): a press whose key never reached the program (no key event in its log) is
# made again, twice at most, and when the keyboard is still on no surface then, the rest of this
# half cannot be driven: it ends as skipped, saying so. Once the program has received a key, the
# condition is left to the caller's own wait and failure, as after three presses with the
# keyboard on a surface. Arguments: the condition's command and arguments, --, the keys.
press_until() {
    local condition=() tries received
    while [ "$1" != -- ]; do condition+=("$1"); shift; done
    shift
    for tries in 1 2 3; do
        received=$(grep -cE -e "$key_event" "$scratch/wayland.log" || true)
        keys "$@"
        xs_wait_until 5 "${condition[@]}" && return 0
        logged "$key_event" $((received + 1)) && return 0
        echo "$*: no key event reached the program; pressed again"
    done
    if grep -E "wl_keyboard[@#][0-9]+\.(enter|leave)\(" "$scratch/wayland.log" | tail -n 1 |
        grep -qE '\.leave\('; then
        echo "SKIP: weston gave the keyboard to no surface after the program's window had it" \
            "(the client's protocol log); $* and the keys after it were not checked"
        exit 77
    fi
}
toplevel='-> xdg_toplevel[@#][0-9]+\.set_title'
entered='wl_keyboard[@#][0-9]+\.enter'
await_log 1 "$entered" "the main window shown and focused"
[ -z "$(DISPLAY=$XS_XWAYLAND_DISPLAY xs_windows_of "$pid")" ] ||
    xs_fail "the forced Wayland program shows an X11 window"
echo "main window shown as a Wayland toplevel"

inode=$(stat -c %i "$data/Change.txt")
editor_title="$toplevel\(\"Modification des taux de change\"\)"
press_until logged "$editor_title" 1 -- alt+m
await_log 1 "$editor_title" "the rate editor"
await_log 2 "$entered" "the rate editor focused"
echo "Mise à jour opened the rate editor"
saved() { [ "$(stat -c %i "$data/Change.txt")" != "$inode" ]; }
press_until saved -- alt+e
xs_wait_until 10 saved || xs_fail "Enregistrer did not save Change.txt"
cmp -s "$data/Change.txt" "$default_rates" || xs_fail "the saved Change.txt differs from the rates shown"
echo "Enregistrer saved Change.txt"
# A new main window is a second toplevel titled with the program's name.
main_title="$toplevel\(\"quorvel\"\)"
press_until logged "$main_title" 2 -- alt+q
await_log 2 "$main_title" "the main window back"
press_until xs_gone "$pid" -- alt+q
expect_exit wayland
echo "Quitter on the new main window ended it with status 0"
echo "wayland: all checks passed"
