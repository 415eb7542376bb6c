#!/usr/bin/env bash
# Checks that the AppStream metadata describes this version and that every screenshot it names
# is a PNG of docs/screenshots/ (published under /screenshots/ of the project's site).
# Usage: package_metainfo.sh <metainfo> <project version> <docs/screenshots folder>
set -euo pipefail
metainfo=$1
version=$2
screenshots=$3

grep -q "<release version=\"$version\"" "$metainfo" ||
    { echo "FAIL: no <release> for version $version in $metainfo" >&2; exit 1; }

names=$(sed -n 's#.*<image[^>]*>https://[^<]*/screenshots/\([^<]*\)</image>.*#\1#p' "$metainfo")
[ -n "$names" ] || { echo "FAIL: the metainfo names no screenshot" >&2; exit 1; }
status=0
for name in $names; do
    if ! file -b "$screenshots/$name" 2>/dev/null | grep -q '^PNG image data'; then
        echo "FAIL: screenshot $name is not a PNG in $screenshots" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "metainfo: version $version, screenshots:" $names
exit "$status"
