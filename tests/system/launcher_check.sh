#!/usr/bin/env bash
# Checks the launcher with a stand-in program that records where and as what it was started:
# the data folder it creates, the default rates it copies (and never copies over an existing
# file), the working directory and the exec that hands the launcher's process to the program.
# Usage: launcher_check.sh <launcher> <default Change.txt>
set -euo pipefail

launcher=$1
default_rates=$2
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
failures=0

fail() {
    printf 'FAIL [%s]: %s\n' "$case_name" "$*" >&2
    failures=$((failures + 1))
}

# The stand-in program: writes its pid, working directory, arguments and Qt platform to $RECORD.
cat >"$scratch/program" <<'EOF'
#!/bin/sh
{ echo "pid=$$"; echo "cwd=$(pwd -P)"; echo "args=$*"; echo "platform=${QT_QPA_PLATFORM-unset}"; } >"$RECORD"
EOF
chmod +x "$scratch/program"

# Runs the launcher from a folder of its own, with HOME set to $home (unset when $home is empty)
# and the given environment assignments; sets `status`, `err` (its stderr), `record` (what the
# program wrote, empty when it did not run) and `launcher_pid`.
run_launcher() {
    export RECORD="$scratch/$case_name.record"
    rm -f -- "$RECORD"
    local start="$scratch/$case_name/start"
    mkdir -p -- "$start"
    local env_args=(-u XDG_DATA_HOME -u QUORVEL_PROGRAM -u QUORVEL_DEFAULT_RATES
        -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY)
    if [ -n "$home" ]; then env_args+=(HOME="$home"); else env_args=(-u HOME "${env_args[@]}"); fi
    status=0
    (cd "$start" && exec env "${env_args[@]}" "$@" "$launcher" one "two words") \
        2>"$scratch/$case_name.err" &
    launcher_pid=$!
    wait "$launcher_pid" || status=$?
    err=$(cat "$scratch/$case_name.err")
    record=$(cat "$RECORD" 2>/dev/null || :)
}

new_home() {
    home="$scratch/$case_name/home dir"
    mkdir -p -- "$home"
}

expect_started_in() {
    local folder=$1
    [ "$status" -eq 0 ] || fail "launcher exited with $status: $err"
    [ -n "$record" ] || { fail "the program did not run"; return; }
    grep -qxF "cwd=$(cd "$folder" && pwd -P)" <<<"$record" ||
        fail "program not started in $folder: $record"
    grep -qxF "pid=$launcher_pid" <<<"$record" ||
        fail "the launcher did not exec the program (pids differ): $record"
    grep -qxF "args=one two words" <<<"$record" || fail "arguments not passed on: $record"
}

expect_default_rates_in() {
    local folder=$1
    cmp -s -- "$default_rates" "$folder/Change.txt" ||
        fail "$folder/Change.txt does not hold the default rates"
    local leftovers
    leftovers=$(find "$folder" -name '.Change.txt.*' | wc -l)
    [ "$leftovers" -eq 0 ] || fail "temporary copies left in $folder"
}

program_env=(QUORVEL_PROGRAM="$scratch/program" QUORVEL_DEFAULT_RATES="$default_rates")

case_name=first-start
new_home
run_launcher "${program_env[@]}"
data="$home/.local/share/quorvel"
expect_started_in "$data"
expect_default_rates_in "$data"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data"), expected 700"

case_name=existing-rates-kept
new_home
data="$home/.local/share/quorvel"
mkdir -p -- "$data"
printf '7\r\n' >"$data/Change.txt"
run_launcher "${program_env[@]}"
expect_started_in "$data"
[ "$(cat "$data/Change.txt")" = $'7\r' ] || fail "an existing Change.txt was overwritten"

# Another start, or another program, puts a Change.txt in place while this one copies the
# defaults: a stand-in cp on PATH copies, then writes the other file, so it is there before the
# copy is moved into place, and that move must leave it as it is.
case_name=rates-appearing-during-the-copy-kept
new_home
data="$home/.local/share/quorvel"
stubs="$scratch/$case_name/stubs"
mkdir -p -- "$stubs"
cat >"$stubs/cp" <<STUB
#!/bin/sh
$(command -v cp) "\$@" || exit
for last in "\$@"; do :; done
printf '7\r\n' >"\$(dirname -- "\$last")/Change.txt"
STUB
chmod +x "$stubs/cp"
run_launcher "${program_env[@]}" PATH="$stubs:$PATH"
expect_started_in "$data"
[ "$(cat "$data/Change.txt")" = $'7\r' ] ||
    fail "a Change.txt that appeared during the copy was replaced by the defaults"
leftovers=$(find "$data" -name '.Change.txt.*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "temporary copies left in $data"

case_name=empty-existing-rates-kept
new_home
data="$home/.local/share/quorvel"
mkdir -p -- "$data"
: >"$data/Change.txt"
run_launcher "${program_env[@]}"
expect_started_in "$data"
[ ! -s "$data/Change.txt" ] || fail "an existing empty Change.txt was overwritten"

case_name=xdg-data-home
new_home
xdg="$scratch/$case_name/xdg data"
run_launcher "${program_env[@]}" XDG_DATA_HOME="$xdg"
expect_started_in "$xdg/quorvel"
expect_default_rates_in "$xdg/quorvel"
[ ! -e "$home/.local/share/quorvel" ] || fail "the HOME folder was used despite XDG_DATA_HOME"

case_name=relative-xdg-data-home-ignored
new_home
run_launcher "${program_env[@]}" XDG_DATA_HOME="relative"
expect_started_in "$home/.local/share/quorvel"
expect_default_rates_in "$home/.local/share/quorvel"
[ ! -e "$scratch/$case_name/start/relative" ] || fail "a relative XDG_DATA_HOME was used"

case_name=missing-default-rates
new_home
run_launcher QUORVEL_PROGRAM="$scratch/program" QUORVEL_DEFAULT_RATES="$scratch/none.txt"
data="$home/.local/share/quorvel"
expect_started_in "$data"
[ ! -e "$data/Change.txt" ] || fail "a Change.txt appeared without default rates"
[ -n "$err" ] || fail "no message about the missing default rates"
leftovers=$(find "$data" -name '.Change.txt.*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "temporary copies left in $data"

case_name=missing-program
new_home
run_launcher QUORVEL_PROGRAM="$scratch/none" QUORVEL_DEFAULT_RATES="$default_rates"
[ "$status" -ne 0 ] || fail "a missing program gave status 0"
grep -q "none" <<<"$err" || fail "the message does not name the missing program: $err"

case_name=no-home
home=
run_launcher "${program_env[@]}"
[ "$status" -ne 0 ] || fail "no HOME and no XDG_DATA_HOME gave status 0"
[ -z "$record" ] || fail "the program ran without a data folder"

# The window system: X11 wherever an X display is there (XWayland in a Wayland session), Wayland
# only without one, and a platform set by the user is kept.
platform_cases=(
    "x11-session|DISPLAY=:5|xcb"
    "wayland-session-with-xwayland|DISPLAY=:5 WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland|xcb"
    "wayland-only|WAYLAND_DISPLAY=wayland-0|wayland"
    "user-choice-kept|DISPLAY=:5 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland|wayland"
    "user-choice-offscreen|DISPLAY=:5 QT_QPA_PLATFORM=offscreen|offscreen"
    "no-display|XDG_SESSION_TYPE=tty|unset"
)
for platform_case in "${platform_cases[@]}"; do
    IFS='|' read -r case_name assignments expected <<<"$platform_case"
    new_home
    read -ra session_env <<<"$assignments"
    run_launcher "${program_env[@]}" "${session_env[@]}"
    expect_started_in "$home/.local/share/quorvel"
    grep -qxF "platform=$expected" <<<"$record" ||
        fail "expected the platform $expected: $(grep platform= <<<"$record")"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "launcher: all cases passed"
