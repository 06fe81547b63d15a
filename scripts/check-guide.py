#!/usr/bin/env python3
"""Fails when the user guide leaves out a node of the window's tree or a telvane-cli command, or
when it reaches outside itself (a script, or a style sheet, picture or frame from elsewhere).

Usage: check-guide.py SOURCE_DIR GUIDE.html

The nodes come from the tree's own table (src/app/views/FeatureTreeCtrl.cpp, kFeatureTree), the
commands from the command tables of src/cli/CliArguments.cpp. A node must be named in a heading
(h2 to h4); a command must begin a <code> element, as "ringtone show FILE" does.
"""
import html
import pathlib
import re
import sys


def array_body(source: str, name: str) -> str:
    match = re.search(r"\b" + re.escape(name) + r"\b[^=;]*=\s*\{(.*?)\n\};", source, re.S)
    if not match:
        sys.exit(f"no table {name} found")
    return match.group(1)


def tree_nodes(root: pathlib.Path) -> list[str]:
    source = (root / "src/app/views/FeatureTreeCtrl.cpp").read_text(encoding="utf-8")
    nodes = re.findall(r'\{"([^"]+)",\s*\d+\}', array_body(source, "kFeatureTree"))
    if not nodes:
        sys.exit("the tree's table names no node")
    return nodes


def cli_commands(root: pathlib.Path) -> list[str]:
    source = (root / "src/cli/CliArguments.cpp").read_text(encoding="utf-8")
    spec = re.compile(r'CommandSpec\{"([^"]+)"')
    commands = spec.findall(array_body(source, "kCommands"))
    families = re.findall(r'CommandFamily\{"([^"]+)",\s*(\w+)', array_body(source, "kFamilies"))
    if not commands or not families:
        sys.exit("the command tables name no command")
    for family, table in families:
        commands += [f"{family} {sub}" for sub in spec.findall(array_body(source, table))]
    return commands


def text_of(fragment: str) -> str:
    return html.unescape(re.sub(r"<[^>]+>", "", fragment))


def main() -> int:
    root, guide_path = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    guide = guide_path.read_text(encoding="utf-8")
    headings = [text_of(h) for h in re.findall(r"<h[2-4][^>]*>(.*?)</h[2-4]>", guide, re.S)]
    codes = [" ".join(text_of(c).split()) for c in re.findall(r"<code>(.*?)</code>", guide, re.S)]
    faults = []
    for node in tree_nodes(root):
        if not any(re.search(r"(?<!\w)" + re.escape(node) + r"(?!\w)", h) for h in headings):
            faults.append(f'the node "{node}" has no heading')
    for command in cli_commands(root):
        pattern = re.compile(r"(telvane-cli )?" + re.escape(command) + r"(?![\w-])")
        if not any(pattern.match(code) for code in codes):
            faults.append(f'the command "{command}" is not described')
    if re.search(r"<script\b|\son\w+\s*=", guide, re.I):
        faults.append("the guide runs a script")
    for tag, attribute, value in re.findall(
            r"<(link|img|script|iframe|object|embed|source)\b[^>]*?\s(href|src|data)\s*=\s*\"([^\"]*)\"",
            guide, re.I):
        if re.match(r"[a-z][a-z0-9+.-]*:|//", value, re.I):
            faults.append(f"the guide loads {value} from elsewhere ({tag})")
        elif not (guide_path.parent / value).is_file():
            faults.append(f"the guide loads {value}, which is not beside it")
    for fault in faults:
        print(f"{guide_path}: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
