#!/usr/bin/python3
"""Prints what Python's vobject reads from a vCard file: one block of lines per card."""
import sys

import vobject


def main() -> int:
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        text = f.read()
    for card in vobject.readComponents(text):
        print("VERSION " + card.version.value)
        print("FN " + card.fn.value)
        n = card.n.value
        print("N " + "|".join([n.family, n.given, n.additional, n.prefix, n.suffix]))
        for tel in card.contents.get("tel", []):
            print("TEL " + ",".join(tel.params.get("TYPE", [])) + " " + tel.value)
        for note in card.contents.get("note", []):
            print("NOTE " + note.value)
        for email in card.contents.get("email", []):
            print("EMAIL " + ",".join(email.params.get("TYPE", [])) + " " + email.value)
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
