#!/usr/bin/env python3
"""Mutation testing: does the quick test suite notice a small fault?

Injects one small fault at a time into the named source files (a comparison flipped, `&&` for
`||`, a `!` dropped, `true` for `false`, an integer literal off by one, a statement line deleted),
builds in a build directory of its own, runs the tests of `ctest --preset quick` there, and puts
the file back, always: after each mutant, on an error, on Ctrl-C and on SIGTERM. A mutant that
no test fails is a survivor, listed with file:line and the change: either a test is missing or
the change does not alter behaviour (an equivalent mutant), which only a reader can tell.

It is a habit, not a gate: it takes seconds to tens of seconds per mutant, so it stays out of
CI. Run it from anywhere in the source tree, on what you changed, e.g.

    tools/mutate.py zarn/cmdline/matches.cpp                  # every mutant of one file
    tools/mutate.py --sample 60 --seed 7 zarn/cmdline/*.cpp   # 60 of them, the same 60 each time
    tools/mutate.py --budget 1800 --list-only tools/docs.cpp  # list the mutants, build nothing
    tools/mutate.py --results r.json zarn/cmdline/*.cpp; ...; tools/mutate.py --retry r.json zarn/cmdline/*.cpp

`--baseline-exclude REGEX` scores a second time as if the tests whose ctest names match REGEX
did not exist: the score of the suite before those tests were added, from the same run.
Mutants that do not compile are counted apart and left out of the score. Only the Python
standard library is used.
"""

import argparse
import json
import os
import random
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


@dataclass
class Mutant:
    path: Path
    line: int  # 1-based
    column: int  # 0-based, in the line
    original: str
    replacement: str
    operator: str

    def describe(self):
        where = f"{self.path.relative_to(ROOT)}:{self.line}"
        if self.operator == "delete line":
            return f"{where}: delete `{self.original.strip()}`"
        return f"{where}: `{self.original}` -> `{self.replacement}` ({self.operator})"


@dataclass
class Outcome:
    mutant: Mutant
    status: str  # caught, survived, timeout, no-build
    failed_tests: list = field(default_factory=list)
    seconds: float = 0.0


# -- finding mutants --------------------------------------------------------------------------

def code_mask(lines):
    """For each line, a string of the same length where comments and string or character
    literals are blanked, so that operators are looked for in code only. A raw string literal
    (the shells' completion scripts) is text too, however many lines it spans."""
    masked = []
    closing = None  # what ends the comment or raw string that the line begins in: "*/" or ')x"'
    for text in lines:
        out = []
        i = 0
        n = len(text)
        if closing is None and text.lstrip().startswith("#"):
            masked.append(" " * n)  # preprocessor lines: includes, guards
            continue
        while i < n:
            if closing is not None:
                end = text.find(closing, i)
                if end < 0:
                    out.append(" " * (n - i))
                    i = n
                else:
                    out.append(" " * (end + len(closing) - i))
                    i = end + len(closing)
                    closing = None
                continue
            c = text[i]
            raw = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                closing = ")" + raw.group(1) + '"'
                out.append(" " * raw.end())
                i += raw.end()
                continue
            if text.startswith("//", i):
                out.append(" " * (n - i))
                break
            if text.startswith("/*", i):
                closing = "*/"
                out.append("  ")
                i += 2
                continue
            if c in "\"'":
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == "\\" else 1
                out.append(" " * (min(j + 1, n) - i))
                i = j + 1
                continue
            out.append(c)
            i += 1
        masked.append("".join(out)[:n].ljust(n))
    return masked


# (pattern, replacement or function, name). Spaces around binary operators are how
# clang-format writes them, which keeps templates and `<<` out.
SWAPS = [
    (r" < ", " <= ", "comparison"),
    (r" <= ", " < ", "comparison"),
    (r" > ", " >= ", "comparison"),
    (r" >= ", " > ", "comparison"),
    (r" == ", " != ", "comparison"),
    (r" != ", " == ", "comparison"),
    (r" && ", " || ", "logic"),
    (r" \|\| ", " && ", "logic"),
    (r"!(?=[A-Za-z_(])", "", "drop !"),
    (r"\btrue\b", "false", "boolean"),
    (r"\bfalse\b", "true", "boolean"),
]
INTEGER = re.compile(r"(?<![\w.'])(\d+)(?![\w.'])")
# A line that only calls, assigns, increments, breaks or continues: deleting it still compiles.
STATEMENT = re.compile(
    r"^\s*(?:(?:[A-Za-z_][\w.]*(?:->|\.|::))*[A-Za-z_]\w*(?:\[[^\]]*\])?\s*"
    r"(?:\(.*\)|[-+*/|&]?=[^=].*|\+\+|--)|\+\+\w+|--\w+|break|continue)\s*;\s*$")
DECLARATION = re.compile(r"^\s*(?:const\s|constexpr\s|static\s|auto\s|return\b|using\b|std::\w+(?:<.*>)?\s+\w)")


def find_mutants(path):
    lines = path.read_text().split("\n")
    masked = code_mask(lines)
    found = []
    previous = ";"  # the last character of the code line before, to skip continuation lines
    for number, (text, code) in enumerate(zip(lines, masked), start=1):
        if not code.strip():
            continue
        starts_statement = previous in ";{}:"
        previous = code.rstrip()[-1]
        for pattern, replacement, name in SWAPS:
            for m in re.finditer(pattern, code):
                found.append(Mutant(path, number, m.start(), m.group(0), replacement, name))
        for m in INTEGER.finditer(code):
            value = int(m.group(1))
            for new in (value + 1, value - 1):
                if new >= 0:
                    found.append(Mutant(path, number, m.start(), m.group(1), str(new), "off by one"))
        if starts_statement and STATEMENT.match(code) and not DECLARATION.match(code):
            found.append(Mutant(path, number, 0, text, "", "delete line"))
    return found


def apply(mutant, original_text):
    lines = original_text.split("\n")
    text = lines[mutant.line - 1]
    if mutant.operator == "delete line":
        lines[mutant.line - 1] = ""
    else:
        at = mutant.column
        assert text[at:at + len(mutant.original)] == mutant.original
        lines[mutant.line - 1] = text[:at] + mutant.replacement + text[at + len(mutant.original):]
    return "\n".join(lines)


# -- building and testing ---------------------------------------------------------------------

class Restorer:
    """Holds the original text of the file being mutated and puts it back on exit or signal."""

    def __init__(self):
        self.path = None
        self.text = None

    def hold(self, path, text):
        self.path, self.text = path, text

    def restore(self):
        if self.path is not None:
            self.path.write_text(self.text)
            self.path = None


def quick_exclude_labels():
    presets = json.loads((ROOT / "CMakePresets.json").read_text())
    for preset in presets.get("testPresets", []):
        if preset.get("name") == "quick":
            return preset.get("filter", {}).get("exclude", {}).get("label")
    return None


def run(command, timeout, log):
    started = time.monotonic()
    try:
        p = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                           errors="replace", timeout=timeout)
        output, code = p.stdout, p.returncode
    except subprocess.TimeoutExpired as e:
        output = (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        code = None
    if log is not None:
        log.write(f"$ {' '.join(command)}\n{output}\n")
        log.flush()
    return code, output, time.monotonic() - started


# "  12 - Suite.Name (Failed)", with "  # GetParam() = ..." before the reason for a table row.
FAILED = re.compile(r"^\s*\d+ - (\S+).* \(([^()]*)\)\s*$", re.M)


def build_and_test(args, log):
    build = ["cmake", "--build", str(args.build_dir), "-j", str(args.jobs)]
    if args.target:
        build += ["--target", *args.target]
    code, _, _ = run(build, args.build_timeout, log)
    if code != 0:
        return "no-build", []
    test = ["ctest", "--test-dir", str(args.build_dir), "-j", str(args.jobs), "--timeout", str(args.test_timeout)]
    labels = quick_exclude_labels()
    if labels:
        test += ["-LE", labels]
    code, output, _ = run(test, args.test_timeout * 4, log)
    if code is None:
        return "timeout", ["(ctest as a whole)"]
    failed = FAILED.findall(output)
    if code == 0 and not failed:
        return "survived", []
    names = [f"{name} ({why})" if why != "Failed" else name for name, why in failed]
    if any("Timeout" in why for _, why in failed):
        return "timeout", names
    return "caught", names or ["(ctest failed)"]


def configure(args, log):
    if (args.build_dir / "CMakeCache.txt").exists():
        return
    env_note = "" if os.environ.get("CMAKE_CXX_COMPILER_LAUNCHER") else " (no CMAKE_CXX_COMPILER_LAUNCHER: no ccache)"
    print(f"configuring {args.build_dir}{env_note}", flush=True)
    code, output, _ = run(["cmake", "-S", str(ROOT), "-B", str(args.build_dir), "-G", "Ninja",
                           "-DCMAKE_BUILD_TYPE=Release", "-DZARN_BENCH=OFF"], 600, log)
    if code != 0:
        sys.exit(f"configure failed:\n{output}")


# -- the run ----------------------------------------------------------------------------------

def score(outcomes, exclude):
    """(caught, scored) counting only the tests that `exclude` does not match."""
    caught = scored = 0
    for o in outcomes:
        if o.status == "no-build":
            continue
        scored += 1
        if o.status == "survived":
            continue
        if exclude is None or any(not exclude.search(t.split(" ")[0]) for t in o.failed_tests):
            caught += 1
    return caught, scored


def main():
    parser = argparse.ArgumentParser(
        description="Inject small faults one at a time into source files, build, run the quick tests, "
        "and list the faults that no test notices (survivors).",
        epilog="Example: tools/mutate.py --sample 60 --seed 1 --budget 3600 zarn/cmdline/*.cpp. "
        "The files are always restored, also on Ctrl-C. Not for CI: each mutant costs a build and a test run.")
    parser.add_argument("files", nargs="+", type=Path, help="source files to mutate")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build-mutate",
                        help="build directory of its own, configured on first use (default: build-mutate)")
    parser.add_argument("--sample", type=int, default=0, help="try this many mutants, drawn at random (default: all)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draw and of the order (default: 1)")
    parser.add_argument("--budget", type=float, default=0, help="stop starting mutants after this many seconds")
    parser.add_argument("--operators", default="", help="comma-separated operator names to keep (e.g. comparison,logic)")
    parser.add_argument("--target", action="append", help="build only this target; repeat for more (default: all)")
    parser.add_argument("--jobs", type=int, default=2, help="build and test jobs (default: 2)")
    parser.add_argument("--build-timeout", type=float, default=900, help="seconds for one build (default: 900)")
    parser.add_argument("--test-timeout", type=float, default=60, help="seconds for one test (default: 60)")
    parser.add_argument("--baseline-exclude", metavar="REGEX",
                        help="also score without the tests whose ctest names match REGEX")
    parser.add_argument("--retry", type=Path, metavar="RESULTS",
                        help="try again only the survivors of an earlier run's --results file")
    parser.add_argument("--list-only", action="store_true", help="list the chosen mutants and stop")
    parser.add_argument("--log", type=Path, help="write every build and test output here")
    parser.add_argument("--results", type=Path, help="write the outcomes as JSON here")
    args = parser.parse_args()

    files = [f.resolve() for f in args.files]
    for f in files:
        if not f.is_file():
            sys.exit(f"no such file: {f}")
    mutants = [m for f in files for m in find_mutants(f)]
    if args.operators:
        keep = {o.strip() for o in args.operators.split(",")}
        mutants = [m for m in mutants if m.operator in keep]
    if args.retry:
        earlier = {r["mutation"] for r in json.loads(args.retry.read_text()) if r["status"] == "survived"}
        mutants = [m for m in mutants if m.describe() in earlier]
    rng = random.Random(args.seed)
    rng.shuffle(mutants)
    total = len(mutants)
    if args.sample:
        mutants = mutants[:args.sample]
    mutants.sort(key=lambda m: (str(m.path), m.line, m.column))
    print(f"{len(mutants)} of {total} mutants in {len(files)} file(s)", flush=True)
    if args.list_only:
        for m in mutants:
            print(" ", m.describe())
        return 0

    exclude = re.compile(args.baseline_exclude) if args.baseline_exclude else None
    log = open(args.log, "w") if args.log else None
    restorer = Restorer()

    def on_signal(signum, _frame):
        restorer.restore()
        raise KeyboardInterrupt(f"signal {signum}")

    signal.signal(signal.SIGTERM, on_signal)
    outcomes = []
    started = time.monotonic()
    try:
        configure(args, log)
        status, failed = build_and_test(args, log)
        if status != "survived":
            sys.exit(f"the unmutated tree does not pass its tests ({status}: {', '.join(failed)})")
        for n, m in enumerate(mutants, start=1):
            if args.budget and time.monotonic() - started > args.budget:
                print(f"budget spent: {len(mutants) - n + 1} mutants not tried", flush=True)
                break
            original = m.path.read_text()
            restorer.hold(m.path, original)
            t0 = time.monotonic()
            try:
                m.path.write_text(apply(m, original))
                status, failed = build_and_test(args, log)
            finally:
                restorer.restore()
            o = Outcome(m, status, failed, time.monotonic() - t0)
            outcomes.append(o)
            shown = f" by {', '.join(failed[:3])}" + (" ..." if len(failed) > 3 else "") if failed else ""
            print(f"[{n}/{len(mutants)}] {status:8} {m.describe()}{shown} ({o.seconds:.0f} s)", flush=True)
    except KeyboardInterrupt:
        print("interrupted; the file is restored", flush=True)
    finally:
        restorer.restore()
        if log:
            log.close()

    survivors = [o for o in outcomes if o.status == "survived"]
    caught, scored = score(outcomes, None)
    no_build = sum(o.status == "no-build" for o in outcomes)
    print(f"\n{caught} of {scored} mutants caught" + (f" ({100 * caught / scored:.0f}%)" if scored else "") +
          f"; {no_build} did not build")
    if exclude is not None:
        base_caught, base_scored = score(outcomes, exclude)
        print(f"without the tests matching {args.baseline_exclude!r}: {base_caught} of {base_scored}" +
              (f" ({100 * base_caught / base_scored:.0f}%)" if base_scored else ""))
        only = [o for o in outcomes if o.status != "survived" and o.status != "no-build" and
                all(exclude.search(t.split(" ")[0]) for t in o.failed_tests)]
        for o in only:
            print(f"  caught only by them: {o.mutant.describe()}")
    if survivors:
        print("survivors:")
        for o in survivors:
            print(f"  {o.mutant.describe()}")
    if args.results:
        args.results.write_text(json.dumps([
            {"file": str(o.mutant.path.relative_to(ROOT)), "line": o.mutant.line, "mutation": o.mutant.describe(),
             "status": o.status, "failed": o.failed_tests, "seconds": round(o.seconds, 1)} for o in outcomes], indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
