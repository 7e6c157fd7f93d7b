#!/usr/bin/env python3
"""Runs solimbra.exe's end-to-end tests under Wine in a virtual X server.

usage: run_e2e.py [--build-dir build/windows] [--artifacts build/e2e-artifacts] [PATTERN...]

Needs the Windows build (solimbra.exe, solimbra_e2e_driver.exe, textura.png in the build folder),
Wine, Xvfb, xdotool and ImageMagick (tools/install-deps.sh). Screenshots of every test are kept
under the artefacts folder. PATTERN selects tests by substring of their names."""
import argparse
import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import e2e_case  # noqa: E402
from wine_session import Session  # noqa: E402


def selected(suite, patterns):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from selected(item, patterns)
        elif not patterns or any(p in item.id() for p in patterns):
            yield item


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(HERE))
    parser.add_argument("--build-dir", default=os.path.join(root, "build", "windows"))
    parser.add_argument("--artifacts", default=os.path.join(root, "build", "e2e-artifacts"))
    parser.add_argument("patterns", nargs="*")
    args = parser.parse_args()

    tests = unittest.TestSuite(selected(unittest.TestLoader().discover(HERE, "test_*.py"),
                                        args.patterns))
    started = time.monotonic()
    session = Session(args.build_dir, args.artifacts)
    try:
        session.start()
        e2e_case.SESSION = session
        result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(tests)
    finally:
        session.stop()
    # A test with failing subtests counts once.
    failed = len({getattr(test, "test_case", test).id()
                  for test, _ in result.failures + result.errors})
    failed += len(result.unexpectedSuccesses)
    passed = result.testsRun - failed - len(result.skipped)
    print("e2e tests took %.0f s; screenshots in %s" % (time.monotonic() - started, args.artifacts))
    print("e2e: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
