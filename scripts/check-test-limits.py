#!/usr/bin/env python3
"""Fails naming every test of a build folder that has no time limit (its TIMEOUT property).

Usage: check-test-limits.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main() -> int:
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    unlimited = []
    for test in tests:
        limits = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        if not limits or float(limits[0]) <= 0:
            unlimited.append(test["name"])
    for name in unlimited:
        print(f"{name}: no TIMEOUT property")
    if not tests:
        print("no tests listed")
        return 1
    return 1 if unlimited else 0


if __name__ == "__main__":
    sys.exit(main())
