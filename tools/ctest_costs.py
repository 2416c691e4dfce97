#!/usr/bin/env python3
"""Writes the test times CTest orders a fresh build tree's run by.

CTest starts the tests it knows to be longest first, from the times it
recorded in Testing/Temporary/CTestCostData.txt; a fresh build tree has
none, so the longest tests would start last and make the run's tail. This
reads the output of a `ctest` run (its "Test #N: name .... Passed X sec"
lines) and writes the times of the tests that took at least a second, in
that file's format ("name runs seconds"), to tools/ctest_costs.txt, which
`make test` copies into a build tree that has no times of its own.

    python3 tools/ctest_costs.py ctest-output.txt [more outputs...]
"""
import pathlib
import re
import sys

LINE = re.compile(r"Test +#\d+: (\S+) .*?(?:Passed|Failed)\s+([0-9.]+) sec")


def main(paths):
    times = {}
    for path in paths:
        for line in pathlib.Path(path).read_text(errors="replace").splitlines():
            m = LINE.search(line)
            if m and float(m.group(2)) >= 1.0:
                times[m.group(1)] = max(times.get(m.group(1), 0.0), float(m.group(2)))
    out = pathlib.Path(__file__).with_name("ctest_costs.txt")
    with out.open("w") as f:
        for name in sorted(times):
            f.write(f"{name} 1 {times[name]:.1f}\n")
    print(f"{out}: {len(times)} tests")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
