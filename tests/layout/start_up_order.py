#!/usr/bin/python3
"""Checks the program's start-up layout (cmake/StartUp.cmake): every function that
cmake/start-up-functions.txt lists, and main, lies within the first 64 KiB of the program's text,
what the kernel maps around one page read; and every name listed is the program's, so a function
renamed or removed from that path does not silently leave the list behind.

  start_up_order.py <program> <start-up-functions.txt> <listed>

<listed>: 1 when the list was made from this build's compiler and Qt (cmake/StartUp.cmake);
with 0 the check is skipped (status 77), as other names are expected then.
"""

import re
import subprocess
import sys

SECTION = ".text"
# What the kernel maps around a page read of a file (fault-around, 16 pages).
HEAD = 64 * 1024


def section_range(program):
    out = subprocess.run(["readelf", "-SW", program], check=True, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        fields = re.sub(r"^\s*\[\s*\d+\]\s*", "", line).split()
        if fields and fields[0] == SECTION:
            address, size = int(fields[2], 16), int(fields[4], 16)
            return address, address + min(size, HEAD)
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
    program, listing, listed = sys.argv[1:4]
    if listed != "1":
        print("skipped: cmake/start-up-functions.txt was listed from another compiler and Qt")
        sys.exit(77)
    where = section_range(program)
    if where is None:
        sys.exit(f"{program} has no section {SECTION}")
    names = ["main"]
    with open(listing, encoding="utf-8") as lines:
        names += [line.strip() for line in lines if line.strip() and not line.startswith("#")]
    found = symbols(program)
    missing = [name for name in names if name not in found]
    outside = [name for name in names if name in found and not where[0] <= found[name] < where[1]]
    for name in missing:
        print(f"not in the program: {name}", file=sys.stderr)
    for name in outside:
        print(f"past the first {HEAD // 1024} KiB of {SECTION}: {name}", file=sys.stderr)
    if missing or outside:
        sys.exit(f"{len(missing) + len(outside)} of the {len(names)} start-up functions are not "
                 f"laid out together: cmake/start-up-functions.txt names what the program no "
                 f"longer has, or the order was not applied")
    end = max(found[name] for name in names)
    print(f"{len(names)} start-up functions within the first {end - where[0]} bytes of {SECTION}")


if __name__ == "__main__":
    main()
