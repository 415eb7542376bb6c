#!/usr/bin/python3
"""Checks the program's start-up layout (cmake/StartUp.cmake): every function that
cmake/start-up-functions.txt lists, and main, lies in the output section that holds the start-up
code, so a function renamed or removed from that path does not silently leave the list behind.

  start_up_order.py <program> <start-up-functions.txt>
"""

import re
import subprocess
import sys

SECTION = ".text.quorvel_start_up"


def section_range(program):
    out = subprocess.run(["readelf", "-SW", program], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        fields = re.sub(r"^\s*\[\s*\d+\]\s*", "", line).split()
        if fields and fields[0] == SECTION:
            address, size = int(fields[2], 16), int(fields[4], 16)
            return address, address + size
    return None


def symbols(program):
    out = subprocess.run(["nm", "--defined-only", program], check=True, capture_output=True,
                         text=True).stdout
    found = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            found.setdefault(fields[2], int(fields[0], 16))
    return found


def main():
    program, listing = sys.argv[1:3]
    where = section_range(program)
    if where is None:
        sys.exit(f"{program} has no section {SECTION}: the start-up order was not applied")
    names = ["main"]
    with open(listing, encoding="utf-8") as lines:
        names += [line.strip() for line in lines if line.strip() and not line.startswith("#")]
    found = symbols(program)
    missing = [name for name in names if name not in found]
    outside = [name for name in names if name in found and not where[0] <= found[name] < where[1]]
    for name in missing:
        print(f"not in the program: {name}", file=sys.stderr)
    for name in outside:
        print(f"outside {SECTION}: {name}", file=sys.stderr)
    if missing or outside:
        sys.exit(f"{len(missing) + len(outside)} of the {len(names)} start-up functions are not "
                 f"laid out together: cmake/start-up-functions.txt names what the program no "
                 f"longer has, or the order was not applied")
    print(f"{len(names)} start-up functions in {SECTION}, {where[1] - where[0]} bytes")


if __name__ == "__main__":
    main()
