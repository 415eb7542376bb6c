#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack and checks it as a user would meet it:
# its control fields and file list, that apt would install it on this system (the release it is
# built on), lintian's verdict, its desktop entry and metadata as installed, its changelog and
# manual page, then, unpacked into a scratch root, its launcher started under a private Xvfb in a
# fresh HOME: the main window appears and the data folder receives the default rates, which a
# second start leaves alone.
# Usage: package_check.sh <build folder> <source Change.txt> <bindir> <libexecdir> <datadir>
# (the last three relative to /usr, as GNUInstallDirs names them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

build=$1
source_rates=$2
bindir=$3
libexecdir=$4
datadir=$5
xs_require cpack cmake dpkg-deb dpkg dpkg-shlibdeps dpkg-dev file file \
    desktop-file-validate desktop-file-utils appstreamcli appstream lintian lintian \
    dpkg-parsechangelog dpkg-dev man man-db apt-get apt \
    Xvfb xvfb xdotool xdotool xwininfo x11-utils

xs_make_scratch

echo "== Package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; xs_fail "cpack failed"; }
packages=("$scratch"/cpack/quorvel_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || xs_fail "cpack made no single quorvel_*.deb"
deb=${packages[0]}
echo "$(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = quorvel ] || xs_fail "package name is not quorvel"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || xs_fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || xs_fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The font and Qt's translations are named by hand; the Qt libraries must come from shlibdeps.
for needed in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6printsupport6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || xs_fail "Depends lacks $needed"
done
# The rates module's libraries, also from shlibdeps: Qt Network and libzip (libzip4 on Debian 12,
# libzip5 on Debian 13), and the certificates that its downloads over https are checked against.
for needed in 'libqt6network6(t64)?' 'libzip[0-9]+(t64)?' ca-certificates; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || xs_fail "Depends lacks $needed"
done
# Made on this release for this release: the dependencies are this system's own packages (the
# build needed them all), so apt would install the package here and nothing with it (again, where
# it is installed already).
apt-get install --simulate --reinstall --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; xs_fail "apt cannot install the package on this system"; }
installed=$(awk '$1 == "Inst" { print $2 }' "$scratch/apt.log" | tr '\n' ' ')
[ "$installed" = "quorvel " ] ||
    { cat "$scratch/apt.log" >&2; xs_fail "installing the package here would install: $installed"; }
echo "apt would install it here alone"

launcher="usr/$bindir/quorvel"
program="usr/$libexecdir/quorvel/quorvel"
# Qt's print support, which the program loads from its own folder on the first print.
print_module="usr/$libexecdir/quorvel/quorvel-print.so"
# Reading and downloading the central bank's rates, loaded on the first import or download.
rates_module="usr/$libexecdir/quorvel/quorvel-rates.so"
default_rates="usr/$datadir/quorvel/Change.txt"
desktop="usr/$datadir/applications/quorvel.desktop"
metainfo="usr/$datadir/metainfo/org.quorvel.Quorvel.metainfo.xml"
icons=("usr/$datadir/icons/hicolor/scalable/apps/quorvel.svg")
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
    icons+=("usr/$datadir/icons/hicolor/${size}x${size}/apps/quorvel.png")
done

dpkg-deb -c "$deb" >"$scratch/contents"
for path in "$launcher" "$program" "$print_module" "$rates_module" "$default_rates" "$desktop" "$metainfo" "${icons[@]}"; do
    grep -Eq "^-[^ ]+ +root/root +[0-9]+ .* \./$path$" "$scratch/contents" ||
        xs_fail "the package does not hold ./$path as a file owned by root"
done
for path in "$launcher" "$program"; do
    grep -Eq "^-rwxr-xr-x .* \./$path$" "$scratch/contents" || xs_fail "./$path is not executable"
done

echo "== lintian"
# Any error or warning fails; the pedantic and informational notes are shown, and an override
# that no longer matches anything is a warning too.
lintian_status=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v "running with root privileges" "$scratch/lintian.log" || echo "no tags"
[ "$lintian_status" -eq 0 ] || xs_fail "lintian rejects the package (status $lintian_status)"
! grep -Eq "^[EW]: " "$scratch/lintian.log" || xs_fail "lintian reports errors or warnings"

echo "== Unpacked into a scratch root"
root="$scratch/root"
dpkg -x "$deb" "$root"
cmp -s "$root/$default_rates" "$source_rates" || xs_fail "the packaged default rates differ from $source_rates"
file -b "$root/$program" | grep -q "ELF.*stripped" || xs_fail "the program is not a stripped ELF file"
for size in "${sizes[@]}"; do
    png="$root/usr/$datadir/icons/hicolor/${size}x${size}/apps/quorvel.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        xs_fail "the ${size}x${size} icon is $(file -b "$png")"
done
file -b "${root}/${icons[0]}" | grep -q "SVG" || xs_fail "the scalable icon is not an SVG file"
readelf -d "$root/$program" | grep -Eq "FLAGS.*BIND_NOW|FLAGS_1.*NOW" ||
    xs_fail "the program is not linked with -z now"
readelf -S "$root/$program" | grep -q "\.comment" && xs_fail "the program still has a .comment section"

# The changelog names the package's own version first; the manual page formats without a warning.
changelog="$root/usr/share/doc/quorvel/changelog.gz"
manual="$root/usr/share/man/man1/quorvel.1.gz"
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    xs_fail "the changelog's last version $changelog_version is not the package's"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$scratch/manual.txt")
[ -z "$man_warnings" ] || xs_fail "the manual page formats with warnings: $man_warnings"
for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES; do
    grep -q "^$section" "$scratch/manual.txt" || xs_fail "the manual page has no $section section"
done
for name in Change.txt XDG_DATA_HOME QUORVEL_PROGRAM QUORVEL_DEFAULT_RATES QT_QPA_PLATFORM \
    "/$launcher" "/$program" "/$default_rates"; do
    grep -qF -- "$name" "$scratch/manual.txt" || xs_fail "the manual page does not mention $name"
done

desktop-file-validate "$root/$desktop" >"$scratch/desktop.log" 2>&1 || :
if grep -Eq "error|warning" "$scratch/desktop.log"; then
    cat "$scratch/desktop.log" >&2
    xs_fail "desktop-file-validate reports problems in the installed desktop entry"
fi
appstreamcli validate --no-net "$root/$metainfo" >"$scratch/metainfo.log" 2>&1 ||
    { cat "$scratch/metainfo.log" >&2; xs_fail "appstreamcli rejects the installed metainfo"; }
# The menu entry starts the launcher by name and shows the installed icon.
grep -qx "Exec=quorvel" "$root/$desktop" || xs_fail "the desktop entry does not start quorvel"
grep -qx "Icon=quorvel" "$root/$desktop" || xs_fail "the desktop entry does not show the quorvel icon"
grep -q '<launchable type="desktop-id">quorvel.desktop</launchable>' "$root/$metainfo" ||
    xs_fail "the metainfo does not launch quorvel.desktop"

echo "== The launcher in a fresh HOME under Xvfb"
home="$scratch/home"
mkdir -m 700 "$home" "$scratch/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
unset XDG_DATA_HOME QUORVEL_PROGRAM QUORVEL_DEFAULT_RATES
data="$home/.local/share/quorvel"
xs_start_xvfb "$scratch" 1024x768x24

# Starts the unpacked launcher (from the scratch folder, so that the data folder is the launcher's
# doing), waits for the main window and checks it is the unpacked program running in the data
# folder. Argument: a name for the log.
start_launcher() {
    (cd "$scratch" && exec "$root/$launcher") >"$scratch/$1.log" 2>&1 &
    pid=$!
    local found=0 window
    window=$(xs_wait_for_window_of "$pid" 30) || found=$?
    if [ "$found" -ne 0 ]; then
        cat "$scratch/$1.log" >&2
        xs_fail "$1: no main window appeared (the program ended or 30 seconds passed)"
    fi
    local x y width height
    read -r x y width height < <(xs_geometry "$window")
    [ "$width x $height" = "306 x 140" ] || xs_fail "$1: main window of $width x $height pixels"
    [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$root/$program")" ] ||
        xs_fail "$1: the running program is $(readlink -f "/proc/$pid/exe"), not the unpacked one"
    [ "$(readlink -f "/proc/$pid/cwd")" = "$(readlink -f "$data")" ] ||
        xs_fail "$1: the program runs in $(readlink -f "/proc/$pid/cwd"), not in $data"
    echo "$1: main window $window, $width x $height, in $data"
    quit_window="$window"
}

quit_program() {
    xs_keys "$quit_window" alt+q
    xs_wait_for_exit "$pid" 10 || xs_fail "$1: the program still runs 10 seconds after Alt+Q"
    pid=
    [ "$XS_STATUS" -eq 0 ] || xs_fail "$1: the program exited with $XS_STATUS"
}

start_launcher first-start
[ -d "$data" ] || xs_fail "the data folder $data was not created"
cmp -s "$data/Change.txt" "$source_rates" || xs_fail "$data/Change.txt does not hold the default rates"
quit_program first-start

printf '1\r\n' >"$data/Change.txt"
start_launcher second-start
[ "$(cat "$data/Change.txt")" = $'1\r' ] || xs_fail "the second start overwrote the changed Change.txt"
quit_program second-start
echo "package: all checks passed"
