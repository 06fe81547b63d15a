#!/usr/bin/env python3
"""Fails when a source file includes a folder that its layer may not use (see README, "Layers")."""
import pathlib
import re
import sys

# Each folder and the folders it may include besides itself. Core folders never reach the Qt
# layer or the terminal front end; every folder listed here is exactly one library target's.
CORE = ["platform", "settings", "nokiaframes", "phone", "records", "features", "export", "views"]
MAY_INCLUDE = {
    "src/nokiaframes": [],
    "src/platform": [],
    "src/settings": ["platform"],
    "src/phone": ["platform", "settings", "nokiaframes"],
    "src/records": [],
    "src/features": ["platform", "settings", "nokiaframes", "phone", "records"],
    "src/export": ["platform", "settings", "nokiaframes", "phone", "records", "features"],
    "src/views": CORE[:-1],
    "src/backup": CORE,
    "src/cli": CORE + ["backup"],
    "src/controls": CORE,
    "src/app/views": CORE + ["backup", "controls"],
    "src/app": CORE + ["backup", "controls", "app/views"],
    "tools/phonesim": ["nokiaframes"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path: pathlib.Path, root: pathlib.Path) -> str | None:
    rel = path.relative_to(root).parent.as_posix()
    # The deepest listed folder that holds the file.
    matches = [f for f in MAY_INCLUDE if rel == f or rel.startswith(f + "/")]
    return max(matches, key=len) if matches else None


def included_folder(target: str) -> str:
    parts = target.split("/")
    if len(parts) >= 3 and parts[0] == "app" and parts[1] == "views":
        return "app/views"
    return parts[0] if len(parts) > 1 else ""


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(list(root.glob("src/**/*")) + list(root.glob("tools/phonesim/**/*"))):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = folder_of(path, root)
        if folder is None:
            faults.append(f"{path.relative_to(root)}: folder has no layer in scripts/check-layers.py")
            continue
        own = folder.removeprefix("src/")
        allowed = set(MAY_INCLUDE[folder]) | {own, ""}
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_folder(match.group(1))
            if target not in allowed:
                faults.append(f"{path.relative_to(root)}:{number}: {folder} may not include "
                              f"\"{match.group(1)}\"")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) cross a layer the wrong way")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
