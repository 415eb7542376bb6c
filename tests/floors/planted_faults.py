#!/usr/bin/env python3
"""The build refuses what breaks the floors of src/: faults planted one at a time, each refused.

Includes: a planted copy of a file is compiled with the very command the build compiles it with
(compile_commands.json), and must fail because the include it gained is not found on its floor's
include path; the same command on the file as it is must pass. A planted header is put in a folder
searched first, and the translation unit that includes it compiled: its own .cpp, or the one the
build compiles it alone in.

Lists: a copy of the tree with one CMake line planted must fail to configure, with the reason;
the unchanged copy configures.

  planted_faults.py --build-dir DIR [--only includes|lists] [--cmake CMAKE]
"""
import argparse
import json
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]

# What is planted, in which file, and the translation unit compiled for it (the file itself for a
# .cpp; for a header its .cpp, or "alone" for the build's unit that compiles the header alone).
INCLUDES = [
    ("a core file including an app file", "src/currency/RateStore.cpp", None,
     '#include "app/AppContext.h"', "app/AppContext.h"),
    ("a core header including a toolkit file", "src/conversion/AmountKeypad.h",
     "src/conversion/AmountKeypad.cpp", '#include "ui/Twips.h"', "ui/Twips.h"),
    ("a core header including a Qt header", "src/currency/Failure.h", "alone",
     "#include <QString>", "QString"),
    ("an app header including a toolkit file", "src/app/AppContext.h", "alone",
     '#include "ui/QtServices.h"', "ui/QtServices.h"),
    ("an app header including a Qt header", "src/app/Navigator.h", "alone",
     "#include <QWidget>", "QWidget"),
    ("a toolkit header including a window", "src/ui/Keypad.h", "src/ui/Keypad.cpp",
     '#include "calculator/CalculatorWindow.h"', "calculator/CalculatorWindow.h"),
    ("a window including another folder's window", "src/editor/RateEditor.cpp", None,
     '#include "printing/PrintSheet.h"', "printing/PrintSheet.h"),
    ("a window header including the shell", "src/printing/PrintSheet.h",
     "src/printing/PrintSheet.cpp", '#include "shell/MainWindow.h"', "shell/MainWindow.h"),
    ("a toolkit file including a header of the rates module", "src/ui/ReferenceFiles.cpp", None,
     '#include "ui/RatesTransfer.h"', "ui/RatesTransfer.h"),
    ("the rates module including a window", "src/ui/RatesTransfer.cpp", None,
     '#include "editor/RateEditor.h"', "editor/RateEditor.h"),
    ("a toolkit test including a window", "tests/ui/UiTest.cpp", None,
     '#include "editor/RateEditor.h"', "editor/RateEditor.h"),
    ("a window's test including another window", "tests/conversion/ConversionPanelTest.cpp", None,
     '#include "editor/RateEditor.h"', "editor/RateEditor.h"),
]

# A line planted at the end of a CMake list of the copy, and what the configure must say.
LISTS = [
    ("a window's library linking another window's", "src/editor/CMakeLists.txt",
     "target_link_libraries(quorvel_editor_window PRIVATE quorvel_printing_window)",
     "quorvel_editor_window links quorvel_printing_window, which is not below it"),
    ("a header listed on two floors", "src/printing/CMakeLists.txt",
     "target_sources(quorvel_printing_window PRIVATE ../editor/RateLabel.h)",
     "src/editor/RateLabel.h is listed for quorvel_editor_window and for quorvel_printing_window"),
    ("a file listed for another folder's library", "src/calculator/CMakeLists.txt",
     "target_sources(quorvel_calculator_window PRIVATE ../shell/MainWindow.cpp)",
     "src/shell/MainWindow.h is listed for quorvel_calculator_window, whose files are those of "
     "src/calculator"),
]


def compile_commands(build):
    entries = json.loads((build / "compile_commands.json").read_text())
    return {pathlib.Path(e["file"]).resolve(): e for e in entries}


def alone_unit(build, planted):
    """The build's unit that compiles a header alone (cmake/Layers.cmake)."""
    name = planted.relative_to("src").as_posix()
    found = sorted(build.glob(f"layers/*-alone/{name}.cpp"))
    if len(found) != 1:
        raise SystemExit(f"no unit compiles {planted} alone in {build}")
    return found[0].resolve()


def syntax_only(entry, unit, overlay=None):
    """The build's command for `unit`, checking only, with `overlay` searched first."""
    words = shlex.split(entry["command"])
    out = words.index("-o")
    del words[out:out + 2]
    words[words.index("-c") + 1] = str(unit)
    extra = ["-fsyntax-only"] + ([f"-I{overlay}"] if overlay else [])
    return subprocess.run(words[:1] + extra + words[1:], cwd=entry["directory"],
                          capture_output=True, text=True)


def not_found(stderr, name):
    return f"{name}: No such file or directory" in stderr or f"'{name}' file not found" in stderr


def check_includes(build):
    commands = compile_commands(build)
    failed = []
    with tempfile.TemporaryDirectory() as scratch:
        for number, (what, file, unit, line, name) in enumerate(INCLUDES):
            planted = pathlib.Path(file)
            original = (ROOT / planted).resolve()
            if unit == "alone":
                source = alone_unit(build, planted)
            else:
                source = (ROOT / (unit or file)).resolve()
            entry = commands.get(source)
            if entry is None:
                raise SystemExit(f"{source} is not in {build}/compile_commands.json")
            copy_dir = pathlib.Path(scratch) / str(number)
            text = line + "\n" + original.read_text()
            if planted.suffix == ".cpp":
                # The copy alone in its folder: the includes it has are found as the build finds
                # them, through the include path.
                copy = copy_dir / planted.name
                copy.parent.mkdir(parents=True)
                copy.write_text(text)
                clean, faulty = syntax_only(entry, original), syntax_only(entry, copy)
            else:
                # The header's copy under its name from src/, in a folder searched first.
                copy = copy_dir / planted.relative_to("src")
                copy.parent.mkdir(parents=True)
                copy.write_text(text)
                clean, faulty = syntax_only(entry, source), syntax_only(entry, source, copy_dir)
            if clean.returncode != 0:
                failed.append(f"{what}: {source} does not compile as it is:\n{clean.stderr}")
            elif faulty.returncode == 0:
                failed.append(f"{what} ({file}): compiled")
            elif not not_found(faulty.stderr, name):
                failed.append(f"{what} ({file}): refused, but not for {name}:\n{faulty.stderr}")
            else:
                print(f"refused: {what} ({file}: {line})")
    return failed


def configure(cmake, tree, binary):
    return subprocess.run(
        [cmake, "-S", str(tree), "-B", str(binary), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DQUORVEL_WITH_TESTS=OFF", "-DQUORVEL_WITH_BENCH=OFF"],
        capture_output=True, text=True)


def check_lists(cmake):
    failed = []
    ignore = shutil.ignore_patterns(".git", "build*", "__pycache__")
    with tempfile.TemporaryDirectory() as scratch:
        clean_tree = pathlib.Path(scratch) / "clean"
        shutil.copytree(ROOT, clean_tree, ignore=ignore)
        clean = configure(cmake, clean_tree, clean_tree / "build")
        if clean.returncode != 0:
            return [f"the unchanged copy does not configure:\n{clean.stdout}{clean.stderr}"]
        for number, (what, file, line, expected) in enumerate(LISTS):
            tree = pathlib.Path(scratch) / str(number)
            shutil.copytree(ROOT, tree, ignore=ignore)
            with open(tree / file, "a") as lists:
                lists.write(line + "\n")
            result = configure(cmake, tree, tree / "build")
            said = " ".join((result.stdout + result.stderr).split())
            if result.returncode == 0:
                failed.append(f"{what} ({file}: {line}): configured")
            elif expected not in said:
                failed.append(f"{what} ({file}): refused, but not saying \"{expected}\":\n{said}")
            else:
                print(f"refused: {what} ({file}: {line})")
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, type=pathlib.Path)
    parser.add_argument("--only", choices=["includes", "lists"])
    parser.add_argument("--cmake", default="cmake", help="the cmake that configures the copies")
    args = parser.parse_args()
    failed = []
    if args.only != "lists":
        failed += check_includes(args.build_dir.resolve())
    if args.only != "includes":
        failed += check_lists(args.cmake)
    for line in failed:
        print("not refused as it should be:", line, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
