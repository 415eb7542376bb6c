# Shell functions for running the real program under a private X server (Xvfb), shared by the
# system tests and scripts/screenshots (the CUPS test uses its waiting helper only). Sourced by
# bash, not run. Needs the Debian packages xvfb, xdotool and x11-utils.

# Prints a message on stderr and exits with status 1.
xs_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# Fails with the name of the Debian package when one of the commands is missing.
# Arguments: pairs of command and package.
xs_require() {
    while [ $# -ge 2 ]; do
        command -v "$1" >/dev/null 2>&1 || xs_fail "$1 is missing: install the Debian package $2"
        shift 2
    done
}

# Runs a command again and again until it succeeds or `seconds` have passed; returns its last
# status. Arguments: seconds, then the command.
xs_wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Starts Xvfb on a display it chooses itself among the free ones, with one screen of the given
# geometry (default 1024x768x24), and exports DISPLAY. Sets XS_XVFB_PID. Argument: a scratch folder
# for the server's files, then the geometry.
xs_start_xvfb() {
    local folder=$1 geometry=${2:-1024x768x24}
    local number_file="$folder/xvfb-display"
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
        3>"$number_file" >"$folder/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    if ! xs_wait_until 20 test -s "$number_file"; then
        cat "$folder/xvfb.log" >&2
        xs_fail "Xvfb did not start"
    fi
    export DISPLAY=":$(head -n 1 "$number_file")"
    xs_wait_until 20 xs_answers || xs_fail "Xvfb on $DISPLAY does not answer"
}

xs_answers() {
    xwininfo -root >/dev/null 2>&1
}

# Ends the Xvfb started by xs_start_xvfb.
xs_stop_xvfb() {
    if [ -n "${XS_XVFB_PID:-}" ]; then
        kill "$XS_XVFB_PID" 2>/dev/null || :
        wait "$XS_XVFB_PID" 2>/dev/null || :
        XS_XVFB_PID=
    fi
}

# Prints the id of the first mapped top-level window of process `pid`, waiting up to `seconds`
# for it. Returns 1 when none appears in time, 2 as soon as the process has ended.
# Arguments: pid, seconds.
xs_wait_for_window_of() {
    local pid=$1 seconds=$2 window
    local deadline=$((SECONDS + seconds))
    while :; do
        window=$(xs_windows_of "$pid" | head -n 1)
        if [ -n "$window" ]; then
            printf '%s\n' "$window"
            return 0
        fi
        xs_gone "$pid" && return 2
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Prints the ids of the mapped windows of process `pid`, one a line (nothing when none).
xs_windows_of() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || :
}

# Prints "x y width height" of a window: its client area's position on the screen and its size.
xs_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Waits up to `seconds` for the child process `pid` to end; sets XS_STATUS to its exit status.
# Returns 1 when it is still running then. Arguments: pid, seconds.
xs_wait_for_exit() {
    local pid=$1 seconds=$2
    xs_wait_until "$seconds" xs_gone "$pid" || return 1
    XS_STATUS=0
    wait "$pid" || XS_STATUS=$?
}

xs_gone() {
    ! kill -0 "$1" 2>/dev/null
}

# Ends the child process `pid` if it still runs: TERM, then KILL after 5 seconds.
xs_end() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || :; return 0; }
    kill -TERM "$pid" 2>/dev/null || :
    xs_wait_until 5 xs_gone "$pid" || kill -KILL "$pid" 2>/dev/null || :
    wait "$pid" 2>/dev/null || :
}

# Makes a scratch folder in $scratch; when the script exits, the program started as $pid (if
# any) is ended, the Xvfb stopped and the folder removed.
xs_make_scratch() {
    scratch=$(mktemp -d)
    pid=
    trap xs_clean_up EXIT
}

xs_clean_up() {
    [ -n "${pid:-}" ] && xs_end "$pid"
    xs_stop_weston
    xs_stop_xvfb
    rm -rf -- "$scratch"
}

# Gives the keyboard focus to a window and types keys into it (xdotool key names, e.g. alt+q).
xs_keys() {
    local window=$1
    shift
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    xdotool key --delay 30 "$@"
}

# Starts the Wayland compositor weston (Debian's weston, with xwayland for its X11 clients) inside
# the Xvfb of xs_start_xvfb, as a window of the whole screen's size: the test's keys and clicks
# on Xvfb reach weston's seat, which hands them to its Wayland and XWayland clients. No panel, no
# idle blanking, debugging protocols on (for weston-screenshooter). Exports WAYLAND_DISPLAY and
# sets XS_WESTON_PID, XS_WESTON_WINDOW (its window on Xvfb) and XS_XWAYLAND_DISPLAY (":N", the
# display of weston's XWayland). XDG_RUNTIME_DIR must be a private folder. Returns 1, with
# weston's log on stderr, when weston does not come up. Arguments: a scratch folder, the geometry
# (default 1024x768).
xs_start_weston() {
    local folder=$1 geometry=${2:-1024x768}
    local log="$folder/weston.log"
    printf '[core]\nxwayland=true\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff808080\nlocking=false\nstartup-animation=none\nanimation=none\n' \
        >"$folder/weston.ini"
    : >"$log"
    weston --backend=x11-backend.so --use-pixman --width="${geometry%x*}" --height="${geometry#*x}" \
        --socket=quorvel-wayland --config="$folder/weston.ini" --debug --log="$log" \
        >"$folder/weston.out" 2>&1 &
    XS_WESTON_PID=$!
    if ! xs_wait_until 20 grep -q "xserver listening on display" "$log"; then
        cat "$log" "$folder/weston.out" >&2
        xs_stop_weston
        return 1
    fi
    XS_XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
    export WAYLAND_DISPLAY=quorvel-wayland
    XS_WESTON_WINDOW=$(xdotool search --onlyvisible --pid "$XS_WESTON_PID" 2>/dev/null | head -n 1)
    [ -n "$XS_WESTON_WINDOW" ] || XS_WESTON_WINDOW=$(xwininfo -root -children |
        awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$XS_WESTON_WINDOW" ] || { xs_stop_weston; return 1; }
}

# Ends the weston started by xs_start_weston (its XWayland and helpers end with it).
xs_stop_weston() {
    if [ -n "${XS_WESTON_PID:-}" ]; then
        kill "$XS_WESTON_PID" 2>/dev/null || :
        wait "$XS_WESTON_PID" 2>/dev/null || :
        XS_WESTON_PID=
    fi
}
