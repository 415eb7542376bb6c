# Shared by scripts/run and scripts/test: the Debian packages Quorvel needs, and their install.
# Sourced, not run.

# To build and run the program.
QUORVEL_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libxcb1-dev libzip-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev libgmp-dev
    iso-flags-svg fonts-liberation2 ca-certificates
)

# To run the whole test suite: a real X server, GNOME's dark theme through Qt's GTK platform
# theme, a private print server with a PDF queue, the desktop-file and AppStream validators, the
# Debian package tools and lintian, clang for the fuzzers (its sanitizer and libFuzzer runtime
# comes after, see quorvel_install_clang_runtime), Python with Xlib for the monkey and theme tests,
# clang-format for the format check, a real window manager (xfwm4, in a D-Bus session of its own),
# a Wayland compositor with XWayland and Qt's Wayland platform, the French locale's source and the
# accessibility bus with Python's D-Bus, through which the French test reads the program's texts,
# and xclip, which reads and owns the clipboard from outside the program. Every name is the same
# on Debian 12 and Debian 13.
QUORVEL_TEST_PACKAGES=(
    xvfb xauth x11-utils xdotool imagemagick xclip
    qt6-gtk-platformtheme gnome-themes-extra
    cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
    desktop-file-utils appstream dpkg-dev fakeroot file lintian man-db
    clang llvm clang-format
    python3 python3-xlib locales python3-dbus dbus-daemon at-spi2-core
    xfwm4 dbus-bin weston xwayland qt6-wayland
)

quorvel_root() {
    cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd
}

# Installs the packages of the arguments that are not installed yet, and only those: as root
# directly, otherwise through sudo.
quorvel_install() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = "installed" ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing and sudo is not available: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# The package of clang's runtime libraries (sanitizers, libFuzzer) for the clang installed, which
# carries clang's major version in its name: libclang-rt-14-dev on Debian 12, libclang-rt-19-dev
# on Debian 13. Installs clang first when it is missing, to know that version.
quorvel_install_clang_runtime() {
    quorvel_install clang
    local major
    major=$(clang -dumpversion | cut -d. -f1)
    quorvel_install "libclang-rt-$major-dev"
}

# Configures and builds one preset of CMakePresets.json.
quorvel_build() {
    local preset=$1
    cmake --preset "$preset"
    cmake --build --preset "$preset"
}
