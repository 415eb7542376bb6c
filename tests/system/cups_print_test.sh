#!/usr/bin/env bash
# The print sheet on a real print server: a private CUPS daemon with a PDF queue as the default
# printer, the sheet printed through the program's printer seam (its print module included). The
# case says what the queue does:
#   prints     the page that arrives is compared with the sheet's own image
#   disabled   the queue is stopped (cupsdisable), as the server also stops a queue whose printer
#              failed: the print is reported once as "Erreur numéro 482 .", the sheet goes back to
#              its opener, and no job is left in the queue to come out later
#   rejecting  the queue refuses jobs (cupsreject): the same report, and no job
#   program    the real program, under a private Xvfb and driven by its access keys, prints the
#              rate editor's sheet: one page arrives, with the sheet drawn on it, and the program
#              goes back to the editor and ends cleanly; so the program's own printer is the one
#              that reaches the print server
#
# Usage: cups_print_test.sh DRIVER FOLDER [CASE [RATES]]
#   DRIVER  the print_sheet_driver program; for the case program, the program itself
#   FOLDER  a scratch folder under the build tree, emptied first; everything of the daemon lives
#           there (configuration, spool, cache, logs, the printed PDF), except where the print
#           filters' user cannot enter it (below)
#   CASE    prints (the default), disabled, rejecting or program
#   RATES   for the case program: the default Change.txt it starts with
#
# The daemon is confined to FOLDER: its own cupsd.conf and cups-files.conf, its own ServerRoot,
# RequestRoot, CacheDir, StateDir, TempDir and logs, no network listener but a unix socket in a
# folder only this user can enter, no browsing. The queue prints through the Generic PDF Printer
# driver of cups-filters into a file: device inside FOLDER (FileDevice Yes), so the job runs
# through CUPS's own PDF filter and nothing is written outside FOLDER. The daemon is stopped when
# the script ends, however it ends.
#
# The filters run as the user lp. Where lp cannot enter FOLDER (a clone in root's home folder),
# everything they are handed goes to a private temporary folder instead: the configuration (the
# queue's PPD, which the filters read), the spool, the cache and the state. The logs and the
# printed PDF, which only the daemon writes, stay in FOLDER.
#
# Exit status: 0 passed, 1 failed, 77 skipped: only when a tool of the test is not installed (the
# reason is printed). Everything the test needs is installed by scripts/test, so there a daemon
# that does not start is a failure, never a skip.
set -uo pipefail

driver=${1:?usage: cups_print_test.sh DRIVER FOLDER}
folder=${2:?usage: cups_print_test.sh DRIVER FOLDER [CASE]}
scenario=${3:-prints}
case $scenario in
prints | disabled | rejecting | program) ;;
*) printf 'unknown case %s: prints, disabled, rejecting or program\n' "$scenario"; exit 1 ;;
esac
readonly skipped=77
readonly queue=quorvel-pdf
readonly ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
PATH=$PATH:/usr/sbin:/sbin

cupsd_pid=
pid=
private_tmp=

say() { printf '%s\n' "$*"; }

show_logs() {
    local log
    for log in "$folder/log/cupsd.out" "$folder/log/error_log"; do
        [ -s "$log" ] || continue
        say "--- last lines of $log"
        grep -v '^D ' "$log" | tail -n 30
    done
}

skip() {
    say "SKIPPED: $*"
    show_logs
    exit "$skipped"
}

fail() {
    say "FAILED: $*"
    show_logs
    exit 1
}

stop_daemon() {
    [ -n "${pid:-}" ] && xs_end "$pid"
    xs_stop_xvfb
    if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
        kill -TERM "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
    fi
    cupsd_pid=
    [ -n "$private_tmp" ] && rm -rf "$private_tmp"
    private_tmp=
}
trap stop_daemon EXIT
trap 'exit 1' INT TERM HUP

# xs_wait_until, shared with the other system tests.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

for tool in cupsd:cups-daemon lpadmin:cups-client lpstat:cups-client cupsdisable:cups-client \
    cupsreject:cups-client pdfinfo:poppler-utils pdftoppm:poppler-utils; do
    command -v "${tool%%:*}" >/dev/null 2>&1 ||
        skip "${tool%%:*} is not installed (Debian package ${tool#*:})"
done
[ -r "$ppd" ] || skip "no PDF printer driver: $ppd is missing (Debian package cups-filters)"
[ -x "$driver" ] || fail "no print driver at $driver"
if [ "$scenario" = program ]; then
    rates=${4:?usage: cups_print_test.sh PROGRAM FOLDER program RATES}
    for tool in Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils; do
        command -v "${tool%%:*}" >/dev/null 2>&1 ||
            skip "${tool%%:*} is not installed (Debian package ${tool#*:})"
    done
fi

rm -rf "$folder"
mkdir -p "$folder/log" "$folder/out" "$folder/home" || fail "cannot create $folder"
folder=$(cd "$folder" && pwd)
state=$folder

# Filters run as the daemon's unprivileged user; when it cannot reach the build tree (a build
# under a private home folder), what they read goes to a private temporary folder instead.
user="lp"
group="lp"
system_group="root"
if [ "$(id -u)" != 0 ]; then
    user=$(id -un)
    group=$(id -gn)
    system_group=$group
elif ! id lp >/dev/null 2>&1; then
    fail "the system has no user lp for the print filters"
elif command -v runuser >/dev/null 2>&1 && ! runuser -u lp -- test -x "$folder"; then
    private_tmp=$(mktemp -d /tmp/quorvel-cups.XXXXXX) || fail "cannot create a temporary folder"
    chmod 755 "$private_tmp"
    state=$private_tmp
    say "the user lp cannot enter $folder: configuration, spool and cache in $state"
fi
etc=$state/etc
mkdir -p "$etc" || fail "cannot create $etc"

# The socket lives in a folder only this user can enter, so no one else reaches the daemon; a
# socket path is limited to about a hundred bytes.
run_dir=$state/run
if [ "${#run_dir}" -gt 90 ]; then
    [ -n "$private_tmp" ] || private_tmp=$(mktemp -d /tmp/quorvel-cups.XXXXXX)
    chmod 755 "$private_tmp"
    run_dir=$private_tmp/run
fi
{ mkdir -p "$run_dir" && chmod 700 "$run_dir"; } || fail "cannot create $run_dir"
socket=$run_dir/cups.sock

cat >"$etc/cups-files.conf" <<EOF
ServerRoot $etc
RequestRoot $state/spool
CacheDir $state/cache
StateDir $state/state
TempDir $state/spool/tmp
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $state/state/printcap
User $user
$([ "$group" != "$system_group" ] && printf 'Group %s' "$group")
SystemGroup $system_group
FileDevice Yes
EOF

cat >"$etc/cupsd.conf" <<EOF
Listen $socket
LogLevel debug
MaxLogSize 0
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

mkdir -p "$state/spool/tmp" "$state/cache" "$state/state" || fail "cannot create the spool folders"

cupsd -t -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" >"$folder/log/cupsd.out" 2>&1 ||
    fail "cupsd refuses its configuration"
cupsd -f -c "$etc/cupsd.conf" -s "$etc/cups-files.conf" >>"$folder/log/cupsd.out" 2>&1 &
cupsd_pid=$!

# Every CUPS client below, and the print driver, talk to the private daemon only.
export CUPS_SERVER=$socket
export LPDEST=$queue PRINTER=$queue
export HOME=$folder/home # no ~/.cups/lpoptions of the user picks another default
export XDG_RUNTIME_DIR=$run_dir
export QT_QPA_PLATFORM=offscreen
unset CUPS_USER

# Waits for the scheduler to answer, or for the daemon to have ended.
answering_or_ended() {
    kill -0 "$cupsd_pid" 2>/dev/null || return 0
    lpstat -r 2>/dev/null | grep -q 'is running'
}
xs_wait_until 20 answering_or_ended || fail "cupsd did not answer on $socket within 20 s"
kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd did not start"
say "cupsd $cupsd_pid answers on $socket"

pdf=$folder/out/page.pdf
# lpadmin warns that printer drivers are deprecated; whether the queue exists is checked below.
lpadmin -p "$queue" -E -v "file://$pdf" -P "$ppd" 2>&1 | grep -v 'deprecated' || true
lpstat -p "$queue" >/dev/null 2>&1 || fail "the queue $queue could not be added"
lpadmin -d "$queue" || fail "the queue $queue could not be made the default"
[ "$(lpstat -d)" = "system default destination: $queue" ] || fail "the default is $(lpstat -d)"

# The filters read the queue's PPD, which the daemon has copied into its configuration, and write
# in the spool's temporary folder: both must be open to the user they run as. Without the PPD the
# PDF filter drops the queue's settings (its page size, the page count of the page log), where it
# does not stop the job.
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null 2>&1; then
    runuser -u "$user" -- cat "$etc/ppd/$queue.ppd" >/dev/null 2>&1 ||
        fail "the print filters, run as $user, cannot read the queue's PPD $etc/ppd/$queue.ppd"
    runuser -u "$user" -- test -w "$state/spool/tmp" ||
        fail "the print filters, run as $user, cannot write in $state/spool/tmp"
fi

sheet=$folder/sheet.png
if [ "$scenario" = disabled ] || [ "$scenario" = rejecting ]; then
    if [ "$scenario" = disabled ]; then
        cupsdisable "$queue" || fail "the queue $queue could not be stopped"
        lpstat -p "$queue" | grep -q disabled || fail "the queue is not stopped: $(lpstat -p "$queue")"
    else
        cupsreject "$queue" || fail "the queue $queue could not be made to refuse jobs"
        lpstat -a "$queue" | grep -q 'not accepting' ||
            fail "the queue still accepts jobs: $(lpstat -a "$queue")"
    fi
    report=$("$driver" fail "$sheet") || fail "the failed print was not handled as one: $report"
    expected='print_sheet_driver: report "Erreur numéro 482 ."'
    [ "$report" = "$expected" ] || fail "the report is $report, not $expected"
    say "reported once, back at the opener: ${report#*: }"
    # The print is over when the driver has returned: whatever reached the server is there now.
    jobs=$(lpstat -W all -o "$queue" 2>&1)
    [ -z "$jobs" ] || fail "the failed print left a job in the queue: $jobs"
    spooled=$(find "$state/spool" -maxdepth 1 -type f)
    [ -z "$spooled" ] || fail "the failed print left files in the spool: $spooled"
    [ ! -e "$pdf" ] || fail "a page came out of the $scenario queue"
    say "PASSED: no job in the queue, nothing in the spool"
    exit 0
fi

# The id of the one mapped window of the program, once it has that client size in pixels.
program_window_sized() {
    local windows window
    windows=$(xs_windows_of "$pid")
    [ "$(printf '%s\n' "$windows" | grep -c .)" -eq 1 ] || return 1
    window=$windows
    read -r _ _ width height < <(xs_geometry "$window")
    [ "$width $height" = "$1 $2" ] || return 1
    printf '%s\n' "$window"
}

# Waits for the program's one window of a size, and types keys into it. Arguments: what it is,
# its width and height in pixels, the keys.
keys_to() {
    local what=$1 width=$2 height=$3 window
    shift 3
    xs_wait_until 20 program_window_sized "$width" "$height" >/dev/null ||
        fail "$what did not appear alone, $width x $height: $(xs_windows_of "$pid" | wc -l) windows"
    window=$(program_window_sized "$width" "$height")
    xs_keys "$window" "$@"
}

if [ "$scenario" = program ]; then
    mkdir -p "$folder/data" && cp -- "$rates" "$folder/data/Change.txt" || fail "no rates file"
    xs_start_xvfb "$folder"
    (cd "$folder/data" && QT_QPA_PLATFORM=xcb exec "$driver") >"$folder/log/program.log" 2>&1 &
    pid=$!
    # The main window (306 x 140), the rate editor (431 x 460), its print sheet (379 x 488).
    keys_to "the main window" 306 140 alt+m
    keys_to "the rate editor" 431 460 alt+i
    keys_to "the print sheet" 379 488 alt+i
    keys_to "the rate editor after the print" 431 460 alt+q
    keys_to "the main window at the end" 306 140 alt+q
    xs_wait_for_exit "$pid" 10 || fail "the program still runs 10 seconds after Quitter"
    pid=
    [ "$XS_STATUS" -eq 0 ] || fail "the program ended with $XS_STATUS: $(cat "$folder/log/program.log")"
    say "the program printed its sheet from the rate editor and ended with 0"
else
    sheet=$folder/sheet.png
    "$driver" print "$sheet" || fail "the sheet did not print"
    [ -s "$sheet" ] || fail "the driver saved no image of the sheet"
fi

jobs_done() {
    [ -z "$(lpstat -o "$queue" 2>/dev/null)" ] &&
        [ -n "$(lpstat -W completed -o "$queue" 2>/dev/null)" ]
}
xs_wait_until 60 jobs_done || fail "the job did not complete within 60 s: $(lpstat -o "$queue")"

completed=$(lpstat -W completed -o "$queue" | wc -l)
[ "$completed" -eq 1 ] || fail "$completed jobs reached the queue, not one"
grep -q 'Job completed' "$folder/log/error_log" || fail "the job did not complete: it was stopped"
[ -s "$pdf" ] || fail "no PDF arrived at $pdf"
arrived=$(find "$folder/out" -type f | wc -l)
[ "$arrived" -eq 1 ] || fail "$arrived files arrived, not one"

info=$(pdfinfo "$pdf" 2>&1) || fail "the file that arrived is not a PDF: $info"
pages=$(printf '%s\n' "$info" | sed -n 's/^Pages: *//p')
[ "$pages" = 1 ] || fail "the PDF has ${pages:-no} pages, not one"
# The page log has the job's line. The CUPS of Debian 12's security updates (2.4.2-3+deb12u11)
# counts the page there, the one of its main archive (deb12u9) writes "total 0": the PDF's own
# page count above is what the test holds to.
logged=$(sed -n 's/.* total \([0-9][0-9]*\) .*/\1/p' "$folder/log/page_log")
[ -n "$logged" ] || fail "the page log has no line for the job"
[ "$logged" -le 1 ] || fail "the page log counts $logged pages, not one"
say "one PDF of one page: $(printf '%s\n' "$info" | sed -n 's/^Page size: *//p')"

pdftoppm -r 40 -gray -png -singlefile "$pdf" "$folder/page" || fail "the PDF cannot be rasterised"
if [ "$scenario" = program ]; then
    # The sheet of the editor: nineteen rows of figures and captions on white, a few percent of
    # the page drawn dark. An empty page has none.
    pdftoppm -r 40 -gray -singlefile "$pdf" "$folder/page" || fail "the PDF cannot be rasterised"
    dark=$(tail -c +1 "$folder/page.pgm" | od -An -v -tu1 -w1 | awk '$1 < 128 { n++ } END { print n + 0 }')
    [ "$dark" -gt 1000 ] || fail "the page is blank: $dark dark pixels"
    say "PASSED: the page shows the sheet ($dark dark pixels at 40 dpi)"
    exit 0
fi
"$driver" compare "$sheet" "$folder/page.png" || fail "the page does not show the sheet"
say "PASSED: the page shows the sheet"
exit 0
